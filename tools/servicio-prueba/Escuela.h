#pragma once

#include <map>
#include <string>
#include <vector>

// The school the substitute service answers for. Texts are Windows-1252 bytes, as the service sends them.
namespace orvendal::prueba {

struct Salon {
    std::string id;
    std::string nombre;
};

struct Alumno {
    std::string id;
    std::string nombre;
    std::string salon;
    bool foto = false;
};

struct Materia {
    std::string id;
    std::string nombre;
    std::string area;
};

struct Usuario {
    std::string usuario;
    std::string clave;      // Windows-1252, as the service stores it
    std::string respuesta;  // the login reply
};

struct Escuela {
    std::string id = "57";
    // tomarValor.php: campo -> value; "campo+acutes" holds the value sent with "&acutes=SI".
    std::map<std::string, std::string> valores;
    std::vector<Salon> salones;
    std::vector<Alumno> alumnos;
    std::vector<Materia> materias;
    std::vector<Usuario> usuarios;
};

// A few classrooms, about 30 students, subjects in areas, the three sample users.
Escuela escuelaMuestra();
// A generated school for benchmarks, with the sample's values and users.
Escuela escuelaGrande(int alumnos, int salones, int materias);

}  // namespace orvendal::prueba

/*
 * Builds the made-up schools that the substitute service answers from: a fixed sample and one
 * generated to a given size. Both start from an empty Escuela, take the same values and users, and
 * then add classrooms before students, because each student stores the id of an existing
 * classroom. The results depend only on the arguments, so repeated calls give equal data.
 */
#include "Escuela.h"

namespace orvendal::prueba {
namespace {

// Reads e.id to write the login replies ("57,SECRETARIA" with the default id), so an id changed
// afterwards would not show in them.
void valoresYUsuarios(Escuela& e) {
    e.valores = {
        {"ANOACTUAL", " 2026 "},
        {"USABOLETA2", "1"},
        {"USAINFOFIN2", "0"},
        {"USACERTIFIN2", "2"},
        {"RECTOR",
         "Marta Luc\xED"
         "a Rojas"},
        {"RECTOR+acutes", "  Marta Luc&iacute;a Rojas "},
        {"SECRETARIA+acutes", "Carlos P&eacute;rez\r\n"},
        {"SLOGAN+acutes", "Aprender \"con alegr&iacute;a\""},
        {"MICOLEGIO+acutes", "Colegio San Jos&eacute;"},
        {"DIRECCION+acutes", "Calle 10 # 4-56, Bogot&aacute;"},
        {"TELEFONO+acutes", "6012345"},
        {"CDANE+acutes", "111001000123"},
    };
    e.usuarios = {
        {"secretaria",
         "Se\xF1"
         "al2026",
         e.id + ",SECRETARIA"},
        {"admin", "admin-2026", e.id + ",SUPERADMIN,principal"},
        {"docente", "docente-2026", e.id + ",DOCENTE"},
    };
}

}  // namespace

Escuela escuelaMuestra() {
    Escuela e;
    valoresYUsuarios(e);
    e.salones = {{"101", "Primero A"}, {"102", "Primero B"}, {"201", "Segundo A"}, {"301", "Tercero \xDAnico"}};
    // Some names are split after an escape, as in "\xED" "a", because a hexadecimal escape takes
    // every hex digit that follows: "\xEDa" would be read as one single, too large character.
    const char* nombres[] = {
        "Ana Mar\xED"
        "a Pe\xF1"
        "a",
        "Luis Fernando G\xF3mez",
        "Sof\xED"
        "a Rodr\xEDguez",
        "Mateo Castillo",
        "Valentina Su\xE1rez",
        "Santiago Mu\xF1oz",
        "Isabella Ortiz",
        "Samuel Vargas",
        "Mariana L\xF3pez",
        "Sebasti\xE1n Torres",
        "Gabriela Ram\xEDrez",
        "Nicol\xE1s Herrera",
        "Daniela Jim\xE9nez",
        "Alejandro D\xED"
        "az",
        "Camila Moreno",
        "Tom\xE1s Rojas",
        "Luciana Cruz",
        "Emiliano Reyes",
        "Antonella Guti\xE9rrez",
        "Jer\xF3nimo Navarro",
        "Paula Andrea Le\xF3n",
        "Mart\xEDn Ibarra",
        "Sara Valencia",
        "Juan Jos\xE9 Pardo",
        "Manuela Quintero",
        "David Osorio",
        "Laura Cifuentes",
        "Miguel \xC1ngel Soto",
        "Emilia Beltr\xE1n",
        "Joaqu\xEDn Mej\xED"
        "a",
    };
    int i = 0;
    for (const char* nombre : nombres) {
        // Spreads the 30 names over the 4 classrooms in order: i = 7 gives 28 / 30 = 0 and i = 8
        // gives 32 / 30 = 1, which makes groups of 8, 7, 8 and 7. The 30 has to follow the number
        // of names: a 31st would give index 4, past the last classroom.
        const Salon& s = e.salones[static_cast<std::size_t>(i * 4 / 30)];
        // Every third student has no photo: 1001 and 1002 have one, 1003 has not.
        e.alumnos.push_back({std::to_string(1001 + i), nombre, s.id, i % 3 != 2});
        ++i;
    }
    e.materias = {
        {"1", "MATEMATICAS", "MATEMATICAS"},   {"2", "ESPA\xD1OL", "HUMANIDADES"},
        {"3", "INGLES", "Humanidades"},        {"4", "CIENCIAS-NATURALES", "CIENCIAS-NATURALES"},
        {"5", "FISICA", "CIENCIAS-NATURALES"}, {"6", "SOCIALES", "CIENCIAS-SOCIALES"},
        {"7", "ETICA", "FORMACION"},           {"8", "EDUCACION-FISICA", "FORMACION"},
    };
    return e;
}

Escuela escuelaGrande(int alumnos, int salones, int materias) {
    Escuela e;
    valoresYUsuarios(e);
    // At least one classroom, since the students are dealt out with i % salones and a zero would
    // divide by zero.
    salones = salones < 1 ? 1 : salones;
    for (int s = 0; s < salones; ++s) e.salones.push_back({std::to_string(100 + s), "Salon " + std::to_string(s + 1)});
    for (int i = 0; i < alumnos; ++i)
        e.alumnos.push_back({std::to_string(10001 + i), "Alumno " + std::to_string(i + 1),
                             e.salones[static_cast<std::size_t>(i % salones)].id, i % 2 == 0});
    // The areas repeat every eight subjects: the ninth, k = 8, is in AREA-1 again.
    for (int k = 0; k < materias; ++k)
        e.materias.push_back(
            {std::to_string(k + 1), "MATERIA-" + std::to_string(k + 1), "AREA-" + std::to_string(k % 8 + 1)});
    return e;
}

}  // namespace orvendal::prueba

#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvendal {

// A student as the index holds them. Texts are UTF-8; paths relative to the historic.
struct AlumnoIndexado {
    std::string archivo;  // the base of the student's file names
    std::string id;       // the id as the service gave it, when the record says; else `archivo`
    std::string nombre;
    std::string salon;  // the classroom's name; empty when no classroom page links the student
    std::vector<std::string> documentos;
};

struct AlumnosHistorico {
    std::string carpeta;  // the historic's folder name
    std::string anio;     // what follows its last '-'
    std::vector<AlumnoIndexado> alumnos;
};

// The students of a historic as its files tell, whether or not a record was kept: each document
// page (final reports, certificates, enrolment sheets, information pages, peace-and-safe
// letters, observer pages, report cards of every period) and photo names its student by its
// file name; each classroom page, which links its students' documents, gives their classroom
// (named as index.html's link to it names it) and their name (the first cell of the row without
// links). The record's names, as the student list gave them, win; an information page's first
// heading is the last resort.
AlumnosHistorico leerAlumnosHistorico(const std::filesystem::path& historico);

}  // namespace orvendal

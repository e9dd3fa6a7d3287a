// What keeping historics costs.
//   busqueda [HISTORICOS ALUMNOS]: a search over HISTORICOS generated historics of ALUMNOS students
//     each (default 20 of 5,000), their files written as a download leaves them.
//   descarga [ALUMNOS]: a loopback download of a generated school (default 500 students, 40
//     classrooms, 30 subjects) against the substitute service in this process, then what its end
//     adds: the student index and the manifest, each timed alone over the same historic; and the
//     full check of that historic.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "ServicioPrueba.h"
#include "descarga/Descarga.h"
#include "descarga/Tarea.h"
#include "historico/CarpetaHistorico.h"
#include "historico/IndiceAlumnos.h"
#include "historico/RegistroDescarga.h"
#include "historico/Verificacion.h"
#include "plataforma/Archivos.h"
#include "plataforma/TransporteCurl.h"
#include "servicio/Alumnos.h"
#include "servicio/ClienteServicio.h"
#include "servicio/InicioSesion.h"
#include "servicio/Materias.h"
#include "servicio/Seguimiento.h"

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;
using namespace orvendal;

// Converts the clock's own ticks to milliseconds as a double, so stretches under one millisecond
// keep their fraction instead of being cut to 0.
double ms(Reloj::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs f once and gives the wall time it took, on a clock that is never set back. Whatever f
// returns is dropped, so callers that need a result store it in a captured variable, as busqueda
// does with indexados and hallados.
template <class F>
double medir(F&& f) {
    const auto inicio = Reloj::now();
    f();
    return ms(Reloj::now() - inicio);
}

// Takes its own copy because it sorts, leaving the caller's list in order of measurement. It needs
// at least one value. With an even count it gives the upper of the two middle ones: of 30 times it
// returns v[15], the 16th smallest; of 3, v[1].
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Creates the missing parent folders first; for folders already there that step does nothing, so
// every file of a historic can go through here in any order.
void escribir(const fs::path& ruta, const std::string& bytes) {
    fs::create_directories(ruta.parent_path());
    (void)archivos::escribirTexto(bytes, ruta, archivos::Escritura::reemplazar);
}

// One year of a school as a download leaves it: the start page, the classroom pages with a row
// per student, and each student's final report and information page. Names in Windows-1252.
void generarHistorico(const fs::path& h, int alumnos, std::mt19937& azar, int desdeId) {
    // Some names are split into two literals because a hex escape takes every hex digit that
    // follows: "\xED" joined to "a" would be read as the single escape \xEDa, which does not fit
    // in a char.
    static const char* nombres[] = {"Jos\xE9",
                                    "Mar\xED"
                                    "a",
                                    "Ana",
                                    "Luis",
                                    "Sof\xED"
                                    "a",
                                    "Mateo",
                                    "Valentina",
                                    "Sebasti\xE1n",
                                    "Luc\xED"
                                    "a",
                                    "Tom\xE1s",
                                    "Camila",
                                    "Nicol\xE1s"};
    // With 12 first names and 16 surnames used twice there are 3,072 full names, so a historic of
    // 5,000 students must repeat some, and a common first name matches about one student in
    // twelve.
    static const char* apellidos[] = {
        "Pe\xF1"
        "a",
        "G\xF3mez",
        "Rodr\xEDguez",
        "Mu\xF1oz",
        "Su\xE1rez",
        "Torres",
        "Ram\xEDrez",
        "Herrera",
        "Jim\xE9nez",
        "D\xED"
        "az",
        "Moreno",
        "Castillo",
        "Ortiz",
        "Vargas",
        "L\xF3pez",
        "Rojas"};
    // Classrooms hold exactly 50 students and the division drops the rest: 5,000 students give 100
    // classrooms, 120 give 2 with 100 students in all, and fewer than 50 give a start page without
    // classrooms.
    const int salones = alumnos / 50;
    std::string indice = "<html><body><table>";
    for (int s = 0; s < salones; ++s) {
        const std::string sid = std::to_string(100 + s);
        indice +=
            "<tr><td><a href=\"archivos/salones/" + sid + ".html\">Salon " + std::to_string(s + 1) + "</a></td></tr>";
        std::string pagina = "<html><body><h2>Salon " + std::to_string(s + 1) + "</h2><table>";
        for (int k = 0; k < 50; ++k) {
            // Ids run on from one classroom to the next: with desdeId 100000, the fourth student
            // (k = 3) of the third classroom (s = 2) is 100103.
            const std::string id = std::to_string(desdeId + s * 50 + k);
            std::string nombre = std::string(nombres[azar() % std::size(nombres)]) + " " +
                                 apellidos[azar() % std::size(apellidos)] + " " +
                                 apellidos[azar() % std::size(apellidos)];
            // The classroom page lies in archivos/salones, so its links climb one level to reach
            // the student folders, while those of the start page begin at archivos.
            pagina += "<tr><td>" + nombre + "</td><td><a href=\"../infoFinal/" + id +
                      ".html\">Informe final</a></td><td><a href=\"../infoAlumnos/" + id +
                      ".html\">Datos</a></td></tr>";
            escribir(h / "archivos/infoFinal" / (id + ".html"), "<html><body>informe</body></html>");
            escribir(h / "archivos/infoAlumnos" / (id + ".html"), "<html><body><h2>" + nombre + "</h2></body></html>");
        }
        // Written only after the inner loop, once the page holds the rows of its 50 students.
        escribir(h / "archivos/salones" / (sid + ".html"), pagina + "</table></body></html>");
    }
    escribir(h / "index.html", indice + "</table></body></html>");
}

// Generates the historics, builds the index over them and then times each query against it, in
// that order since each step reads what the one before left. The goal is only printed: the result
// is 0 whether or not it is met.
int busqueda(int historicos, int alumnos) {
    const fs::path raiz = fs::temp_directory_path() / "orvendal-bench-busqueda";
    // Clears what an interrupted run may have left, which would otherwise be indexed and counted
    // with the new historics.
    fs::remove_all(raiz);
    // The fixed seed gives the same students on every run, so the counts found and the times can
    // be compared between runs.
    std::mt19937 azar(2026);
    const double generar = medir([&] {
        // Folders go back a year at a time: 57-2026, 57-2025 and so on. First ids advance by only
        // 1,000, so with 5,000 students the first historic has 100000 to 104999 and the second
        // 101000 to 105999: an id can appear in several historics, under names drawn anew.
        for (int i = 0; i < historicos; ++i)
            generarHistorico(raiz / ("57-" + std::to_string(2026 - i)), alumnos, azar, 100000 + i * 1000);
    });
    std::cout << "generated " << historicos << " historics of " << alumnos << " students in " << generar / 1000
              << " s\n";
    int indexados = 0;
    const double indexar = medir([&] { indexados = reconstruirIndice(raiz).valor(); });
    std::cout << "index built from their files: " << indexados << " students in " << indexar / 1000 << " s\n";

    // At the default sizes 100123 exists only in the first historic, as the second starts at
    // 101000, while "maria" fits thousands of students.
    const std::pair<const char*, const char*> consultas[] = {
        {"jose pena", "a name, without accents"},
        {"SOFIA rodriguez torres", "capitals, three words"},
        {"100123", "an id"},
        {"val her", "two prefixes"},
        {"maria", "a common name (more matches than the limit of 500)"},
    };
    // Holds the largest of the queries' medians, not the slowest single search: one slow lap shows
    // in the printed maximum but does not decide the goal.
    double peor = 0;
    for (const auto& [texto, que] : consultas) {
        std::vector<double> tiempos;
        std::size_t hallados = 0;
        for (int vez = 0; vez < 30; ++vez)
            tiempos.push_back(medir([&] { hallados = buscarAlumnos(raiz, texto).valor().hallazgos.size(); }));
        const double maximo = *std::max_element(tiempos.begin(), tiempos.end());
        peor = std::max(peor, mediana(tiempos));
        std::cout << "search \"" << texto << "\" (" << que << "): " << hallados << " found, median " << mediana(tiempos)
                  << " ms, slowest " << maximo << " ms\n";
    }
    std::cout << "goal: a search under 20 ms: " << (peor < 20 ? "met" : "NOT met") << "\n";
    fs::remove_all(raiz);
    return 0;
}

// Logs in once, downloads the same school three times and then times the closing steps over the
// last copy. Returns 1 if the login fails, before anything is timed.
int descarga(int alumnos) {
    prueba::ServicioPrueba servicio(prueba::escuelaGrande(alumnos, 40, 30));
    servicio.iniciar();
    const fs::path raiz = fs::temp_directory_path() / "orvendal-bench-descarga";
    fs::remove_all(raiz);
    TransporteCurl transporte;
    Ajustes ajustes;
    ajustes.origenServicio = servicio.origen();
    ajustes.archivo = raiz;
    ajustes.pausaMs = 0;
    Contexto contexto(ajustes, transporte);
    Seguimiento nada;
    ClienteServicio cliente(contexto);
    auto ingreso = iniciarSesion(cliente, servicio.origen(), "admin", "admin-2026");
    if (!ingreso) return 1;
    std::vector<double> descargas;
    for (int vez = 0; vez < 3; ++vez) {
        // Each lap starts without the files of the one before, and the removal stays outside the
        // timed call.
        fs::remove_all(raiz);
        descargas.push_back(medir([&] {
            // The task and both lists are new in each lap, so none begins with students or
            // subjects already loaded; building them counts in the time.
            Tarea tarea(contexto, ingreso->sesion, nada);
            Alumnos a;
            Materias m;
            (void)descargarHistorico(tarea, ingreso->salones, a, m);
        }));
    }
    // The loop removes the folder only before a download, so the third one's files are still here
    // for the measurements below.
    const fs::path historico = carpetaHistorico(raiz, ingreso->sesion);
    std::vector<double> indices, manifiestos, verificaciones;
    // The download has already done its own closing work, so these laps repeat each step over
    // files that stay the same.
    for (int vez = 0; vez < 5; ++vez) {
        indices.push_back(medir([&] { (void)indexarHistorico(raiz, historico); }));
        manifiestos.push_back(medir([&] { (void)calcularManifiesto(historico); }));
        verificaciones.push_back(medir([&] { (void)verificarHistorico(historico); }));
    }
    // Medians keep one disturbed lap from setting the shares. With a total of 2,000 ms and 30 ms
    // of indexing, the share printed is 1.5 % and the ratio 0.015 is under the 0.02 of the goal.
    const double total = mediana(descargas), indice = mediana(indices), manifiesto = mediana(manifiestos);
    int archivos = 0;
    // Folders are walked but not counted.
    for (const auto& f : fs::recursive_directory_iterator(historico)) archivos += f.is_regular_file() ? 1 : 0;
    std::cout << "download of " << alumnos << " students (" << archivos << " files), median of 3: " << total
              << " ms, its end included\n";
    std::cout << "of it, indexing the students: " << indice << " ms (" << 100 * indice / total
              << " %; goal under 2 %: " << (indice / total < 0.02 ? "met" : "NOT met") << ")\n";
    std::cout << "of it, the manifest (SHA-256 of every file): " << manifiesto << " ms (" << 100 * manifiesto / total
              << " %)\n";
    // The check is not part of the download, so it is held to a time of its own and not given as a
    // share of the total.
    const double verificar = mediana(verificaciones);
    std::cout << "full check of the historic: " << verificar
              << " ms (goal under 1 s: " << (verificar < 1000 ? "met" : "NOT met") << ")\n";
    fs::remove_all(raiz);
    return 0;
}

}  // namespace

// Without arguments it runs the search with 20 historics of 5,000 students; numbers left out take
// their defaults. An unknown word prints the usage and exits with 2.
int main(int argc, char** argv) {
    const std::string que = argc > 1 ? argv[1] : "busqueda";
    if (que == "busqueda") return busqueda(argc > 2 ? std::atoi(argv[2]) : 20, argc > 3 ? std::atoi(argv[3]) : 5000);
    if (que == "descarga") return descarga(argc > 2 ? std::atoi(argv[2]) : 500);
    std::cerr << "uso: orvendal-bench-conservacion busqueda [HISTORICOS ALUMNOS] | descarga [ALUMNOS]\n";
    return 2;
}

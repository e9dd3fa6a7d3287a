// A download killed at any point, a disk that fills up, files it may not write, hostile replies:
// the historic keeps every good file and no temporary file stays behind.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"
#include "plataforma/Archivos.h"

namespace orvendal {
namespace {

using namespace std::chrono_literals;
using pruebas::Entorno;
using pruebas::Proceso;

using pruebas::contenido;
using Contenido = std::map<std::string, std::string>;

// Works on contents already read, not on the disk, so the answer belongs to the same moment as the
// other checks on that map. The names come out in the map's sorted order, and an empty vector
// means nothing was left behind.
std::vector<std::string> temporales(const Contenido& c) {
    std::vector<std::string> t;
    for (const auto& [nombre, bytes] : c)
        if (nombre.ends_with(archivos::kSufijoTemporal)) t.push_back(nombre);
    return t;
}

// The sample school as it reads a year later: other values and names, so that every page changes.
prueba::Escuela escuelaCambiada() {
    prueba::Escuela e = prueba::escuelaMuestra();
    e.valores["RECTOR+acutes"] = "Jorge Cadavid";
    // The suffixes go on the names alone and no student or classroom is added or dropped, so the
    // changed school differs from the sample in what it says, not in how many it has.
    for (auto& a : e.alumnos) a.nombre += " II";
    for (auto& s : e.salones) s.nombre += " (nuevo)";
    return e;
}

// Builds the command without running it. The service comes from `e` and the folder from `archivo`,
// so two services can be downloaded one after the other into the same archive.
std::vector<std::string> descargar(const Entorno& e, const fs::path& archivo) {
    return pruebas::comandoCli(e, archivo, {"descargar", "--usuario", "admin"});
}

// Runs a download to its end and returns its exit code. The outputs are read after `esperar`, when
// the program can write no more; `err` gets stdout first and stderr after it, so the closing
// message can be looked for there too.
int correr(const Entorno& e, const fs::path& archivo, std::string* err = nullptr, long* memoria = nullptr) {
    Proceso p({.argv = descargar(e, archivo), .entorno = {pruebas::claveEnEntorno()}});
    int codigo = p.esperar();
    if (err) *err = p.salida() + p.errores();
    if (memoria) *memoria = p.memoriaMaximaKb();
    return codigo;
}

// Two complete downloads, one from each service, serve as references. The archive starts as the
// earlier one and is then overwritten by run after killed run without being reset, so a mix of old
// and new files is expected, but a file whose bytes match neither reference is not.
TEST(Resistencia, KilledAtManyPointsEachFileIsItsEarlierOrItsNewVersion) {
    Entorno antes;  // last year's service, for the earlier complete historic
    fs::path archivo = antes.temporal.ruta() / "Orvendal";
    ASSERT_EQ(correr(antes, archivo), 0);
    const Contenido anterior = contenido(archivo);

    Entorno ahora(escuelaCambiada());
    fs::path referencia = ahora.temporal.ruta() / "Referencia";
    ASSERT_EQ(correr(ahora, referencia), 0);
    const Contenido nuevo = contenido(referencia);

    // Slowed down, a run lasts long enough to be killed anywhere in it.
    ahora.servicio.fallar("/*", {.demora = 4ms});
    // Timed with the delay already set, so the measure fits the runs to be killed, and into a
    // folder of its own, so the archive still holds the earlier version when the first kill comes.
    auto inicio = std::chrono::steady_clock::now();
    ASSERT_EQ(correr(ahora, ahora.temporal.ruta() / "Cronometro"), 0);
    const auto duracion = std::chrono::steady_clock::now() - inicio;

    const int puntos = 24;
    for (int k = 0; k < puntos; ++k) {
        Proceso p({.argv = descargar(ahora, archivo),
                   .entorno = {pruebas::claveEnEntorno()},
                   .salida = "/dev/null",
                   .errores = "/dev/null"});
        // Kills fall in the middle of 24 equal slices of the measured time. If a run took 2.4 s, a
        // slice would be 100 ms: the first kill would come at 50 ms and the last at 2350 ms, so
        // neither lands on the very start or the very end.
        std::this_thread::sleep_for(duracion * (k + 0.5) / puntos);
        // SIGKILL cannot be caught, so the program gets no chance to clean up, and a temporary
        // file may well remain; that is why the loop below passes over them. Waiting afterwards
        // makes sure the process is gone before the folder is read.
        p.matar(SIGKILL);
        p.esperar();
        for (const auto& [nombre, bytes] : contenido(archivo)) {
            if (nombre.ends_with(archivos::kSufijoTemporal)) continue;
            // `contains` goes first because `at` throws on a missing name. A file found in one
            // reference alone is judged by that one.
            bool previo = anterior.contains(nombre) && anterior.at(nombre) == bytes;
            bool actual = nuevo.contains(nombre) && nuevo.at(nombre) == bytes;
            EXPECT_TRUE(previo || actual) << "kill point " << k << ": " << nombre << " is neither version";
        }
    }
    // With the delay lifted, one run is left to finish. It has to sweep away what the kills left
    // and end with as many files as a download into an empty folder.
    ahora.servicio.limpiarFallas();
    ASSERT_EQ(correr(ahora, archivo), 0);
    Contenido final = contenido(archivo);
    EXPECT_EQ(temporales(final), std::vector<std::string>{});
    EXPECT_EQ(final.size(), nuevo.size());
}

// A run as another user where the test is root, so that permissions bind.
bool comoOtroUsuario(const fs::path& archivo) {
    // False means the caller goes on under its own user: an ordinary user is bound by permissions
    // already, while root without a `nobody` has to skip the test.
    if (::geteuid() != 0) return false;
    passwd* nadie = ::getpwnam("nobody");
    if (!nadie) return false;
    // `lchown` changes a link itself and not what it points to. The iterator does not yield the
    // folder it starts from, so that one is handed over separately.
    for (auto& f : fs::recursive_directory_iterator(archivo)) ::lchown(f.path().c_str(), nadie->pw_uid, nadie->pw_gid);
    ::lchown(archivo.c_str(), nadie->pw_uid, nadie->pw_gid);
    return true;
}

// Downloads once, takes away the right to write in two folders, then downloads the changed school.
// The run must report the blocked pages and still renew the others.
TEST(Resistencia, ReadOnlyFolderOrFileIsReportedAndLosesNothing) {
    Entorno antes;
    pruebas::DirectorioTemporal lugar;  // outside the test's own temporary folder, which is private
    fs::permissions(lugar.ruta(), fs::perms::all, fs::perm_options::add);
    fs::path archivo = lugar.ruta() / "Orvendal";
    ASSERT_EQ(correr(antes, archivo), 0);
    const Contenido anterior = contenido(archivo);

    Entorno ahora(escuelaCambiada());
    fs::path historico = archivo / "57-2026";
    // Has to come before the two `lchown` calls below: it gives the whole tree to `nobody` and
    // would undo their handing back to root.
    bool otro = comoOtroUsuario(archivo);
    // The final reports' folder and one enrolment sheet may not be written.
    if (otro) {
        ::lchown((historico / "archivos" / "infoFinal").c_str(), 0, 0);
        ::lchown((historico / "archivos" / "matriculas" / "1001.html").c_str(), 0, 0);
    }
    // Without the write bit a folder can be listed and entered, but no name in it can be created
    // or replaced. `matriculas` gets the same treatment, so even the sheets that `nobody` owns
    // there cannot be replaced, as the check for 1005 expects.
    fs::permissions(historico / "archivos" / "infoFinal", fs::perms::owner_read | fs::perms::owner_exec |
                                                              fs::perms::group_read | fs::perms::group_exec |
                                                              fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(historico / "archivos" / "matriculas",
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    if (::geteuid() == 0 && !otro) GTEST_SKIP() << "root without a user to run as: permissions do not bind";

    std::vector<std::string> argv = descargar(ahora, archivo);
    // The `--` ends runuser's own options, so those that follow reach the program.
    if (otro) argv.insert(argv.begin(), {"/usr/sbin/runuser", "-u", "nobody", "--"});
    auto r = pruebas::ejecutar(argv, {pruebas::claveEnEntorno()});
    // Exit code 1 does not mean the run broke off: the closing message is still printed on stdout,
    // with the count of failures on the line after it, and the blocked files are named on stderr.
    EXPECT_EQ(r.estado, 1) << r.errores;
    std::string salida = r.salida;
    EXPECT_NE(salida.find("Listo Historico\nFallaron "), std::string::npos) << salida;
    std::string errores = r.errores;
    EXPECT_NE(errores.find("infoFinal/1001.html"), std::string::npos) << errores;
    EXPECT_NE(errores.find("matriculas/1005.html"), std::string::npos) << errores;
    Contenido final = contenido(archivo);
    for (const char* f : {"57-2026/archivos/infoFinal/1001.html", "57-2026/archivos/matriculas/1001.html"})
        EXPECT_EQ(final.at(f), anterior.at(f)) << f;
    // The student's name has changed, so this page must differ. It shows that the blocked folders
    // did not keep a writable one from being renewed.
    EXPECT_NE(final.at("57-2026/archivos/certificados/1001.html"),
              anterior.at("57-2026/archivos/certificados/1001.html"));
    EXPECT_EQ(temporales(final), std::vector<std::string>{});
    // Write permission is given back so that the temporary folder can be emptied afterwards; an
    // ordinary user could not delete files from a folder without it.
    fs::permissions(historico / "archivos" / "infoFinal", fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(historico / "archivos" / "matriculas", fs::perms::owner_all, fs::perm_options::add);
}

TEST(Resistencia, AFullDiskIsReportedAndLosesNothing) {
    Entorno antes;
    pruebas::DirectorioTemporal lugar;
    fs::path archivo = lugar.ruta() / "Orvendal";
    fs::create_directories(archivo);
    // A small file system of its own: the earlier historic and a little room.
    if (::mount("tmpfs", archivo.c_str(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "); run as root to test a full disk";
    // Unmounts on every way out of the test, a failed ASSERT included. Declared after `lugar`, it
    // is destroyed before it, so the mount is gone by the time the folder is. MNT_DETACH lets the
    // unmount go through even while something still uses the file system.
    struct Desmontar {
        explicit Desmontar(fs::path p) : p(std::move(p)) {}
        ~Desmontar() { ::umount2(p.c_str(), MNT_DETACH); }
        Desmontar(const Desmontar&) = delete;
        Desmontar& operator=(const Desmontar&) = delete;
        fs::path p;
    } desmontar{archivo};
    ASSERT_EQ(correr(antes, archivo), 0);
    const Contenido anterior = contenido(archivo);
    // Fill what is left but a few pages' worth.
    {
        // Writes blocks until the stream fails for want of room. The inner scope closes the file,
        // so its size is final before it is cut below.
        std::string relleno(4096, 'x');
        std::ofstream lleno(archivo / "relleno", std::ios::binary);
        while (lleno.write(relleno.data(), relleno.size())) {
        }
    }
    // Gives back 61440 bytes, fifteen blocks of 4096: enough for some pages to be replaced, not
    // for the larger school.
    fs::resize_file(archivo / "relleno", fs::file_size(archivo / "relleno") - 60 * 1024);

    // This year's school has more students: their new pages fill the disk part way through.
    prueba::Escuela mayor = escuelaCambiada();
    // Adds the codes 2001 to 2040, all in classroom 101.
    for (int i = 0; i < 40; ++i)
        mayor.alumnos.push_back({std::to_string(2001 + i), "Nuevo " + std::to_string(i), "101", true});
    Entorno ahora(mayor);
    std::string salida;
    EXPECT_EQ(correr(ahora, archivo, &salida), 1) << salida;
    EXPECT_NE(salida.find("Listo Historico\nFallaron "), std::string::npos) << salida;
    Contenido final = contenido(archivo);
    final.erase("relleno");
    EXPECT_EQ(temporales(final), std::vector<std::string>{});
    // Counts the earlier files whose bytes changed. A page that did not fit keeps its old bytes
    // and is not counted, but one that is missing altogether ends the test.
    int nuevos = 0;
    for (const auto& [nombre, bytes] : anterior) {
        ASSERT_TRUE(final.contains(nombre)) << nombre << " was lost";
        if (final.at(nombre) != bytes) ++nuevos;
    }
    EXPECT_GT(nuevos, 0);  // some did fit
}

// Whether a process other than this one holds the historic's lock.
bool historicoTomado(const fs::path& historico) {
    // `flock --nonblock` runs `true` and exits with 0 if it gets the lock, and with another code
    // if it is held. The file is checked for first because `flock` would otherwise create it
    // itself.
    const fs::path cerrojo = historico / ".orvendal" / "cerrojo";
    return fs::exists(cerrojo) && pruebas::ejecutar({"flock", "--nonblock", cerrojo.string(), "true"}).estado != 0;
}

TEST(Resistencia, TwoRunsOnOneHistoricTheSecondIsRefusedAndTheFirstIsUnharmed) {
    Entorno e;
    fs::path archivo = e.temporal.ruta() / "Orvendal";
    const fs::path historico = archivo / "57-2026";
    e.servicio.fallar("/*", {.demora = 3ms});  // long enough to be caught in the middle
    Proceso primera({.argv = descargar(e, archivo), .entorno = {pruebas::claveEnEntorno()}});
    while (!historicoTomado(historico)) std::this_thread::sleep_for(2ms);
    // A temporary file of the first run, being written, as the second run would find it.
    const fs::path enCurso = historico / (std::string(".index.html.abc123").append(archivos::kSufijoTemporal));
    pruebas::escribir(enCurso, "a medias");

    // Tried while the first run is still writing: the refusal must come with nothing on stdout and
    // name the historic on stderr.
    auto segunda = pruebas::ejecutar(descargar(e, archivo), {pruebas::claveEnEntorno()});
    EXPECT_EQ(segunda.estado, 1);
    EXPECT_EQ(segunda.salida, "");
    EXPECT_EQ(segunda.errores, "No se puede descargar el hist\u00f3rico en " + historico.string() +
                                   ": otra ejecuci\u00f3n lo est\u00e1 escribiendo; espere a que termine\n");
    // A print batch also writes pages into the historic, so the same lock must turn it away, with
    // a message of its own.
    auto lote = pruebas::ejecutar(pruebas::comandoCli(e, archivo,
                                                      {"imprimir", "--usuario", "admin", "--tipo", "Informe Final",
                                                       "--salon", "101", "--solo-descargar"}),
                                  {pruebas::claveEnEntorno()});
    EXPECT_EQ(lote.estado, 1);
    EXPECT_NE(lote.errores.find("Otra ejecuci\u00f3n est\u00e1 escribiendo este hist\u00f3rico"), std::string::npos)
        << lote.errores;
    // Neither refused run may sweep temporary files, since they could belong to the run that holds
    // the lock.
    EXPECT_TRUE(fs::exists(enCurso));

    EXPECT_EQ(primera.esperar(), 0) << primera.errores();
    EXPECT_EQ(primera.errores().find("fallo:"), std::string::npos) << primera.errores();
    // The lock is the program's own file: it lives in the hidden folder and is not a historic.
    auto listado = pruebas::ejecutar(pruebas::comandoCli(e, archivo, {"historicos"}));
    EXPECT_EQ(listado.salida, historico.string() + "\n");
}

TEST(Resistencia, ABatchCleansWhatAKilledBatchLeft) {
    Entorno e;
    fs::path archivo = e.temporal.ruta() / "Orvendal";
    // The leftover lies in the folder where this batch stores its reports and is named like a
    // temporary file: a dot, the page's name, a random part and the suffix.
    const fs::path dejado = archivo / "57-2026" / "archivos" / "infoFinal" /
                            (std::string(".1001.html.x1y2z3").append(archivos::kSufijoTemporal));
    pruebas::escribir(dejado, "medio informe");
    auto lote = pruebas::ejecutar(pruebas::comandoCli(e, archivo,
                                                      {"imprimir", "--usuario", "admin", "--tipo", "Informe Final",
                                                       "--salon", "101", "--solo-descargar"}),
                                  {pruebas::claveEnEntorno()});
    EXPECT_EQ(lote.estado, 0) << lote.errores;
    EXPECT_FALSE(fs::exists(dejado));
    EXPECT_EQ(temporales(contenido(archivo)), std::vector<std::string>{});
}

TEST(Resistencia, AnArchiveThatCannotBeWrittenIsSaidAtOnce) {
    if (::geteuid() != 0 || !::getpwnam("nobody")) GTEST_SKIP() << "needs root and the user nobody";
    Entorno e;
    pruebas::DirectorioTemporal lugar;
    fs::permissions(lugar.ruta(), fs::perms::all, fs::perm_options::add);
    fs::path archivo = lugar.ruta() / "Orvendal";
    fs::create_directories(archivo);
    fs::permissions(archivo, fs::perms::owner_all);  // root's, and nobody may not enter it
    std::vector<std::string> argv = descargar(e, archivo);
    argv.insert(argv.begin(), {"/usr/sbin/runuser", "-u", "nobody", "--"});
    auto r = pruebas::ejecutar(argv, {pruebas::claveEnEntorno()});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.salida, "");
    // The parent folder is open to all, so the refusal comes from the archive folder itself, and
    // the message must name the historic and carry the system's reason.
    EXPECT_TRUE(r.errores.starts_with("No se puede descargar el hist\u00f3rico en " + (archivo / "57-2026").string()))
        << r.errores;
    EXPECT_NE(r.errores.find("Permission denied"), std::string::npos) << r.errores;
    // Nothing of the download itself was asked: the login's requests only.
    for (const auto& p : e.peticiones()) EXPECT_EQ(p.find("/salones/"), std::string::npos) << p;
}

}  // namespace
}  // namespace orvendal

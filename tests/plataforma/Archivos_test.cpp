/*
 * Exercises the file helpers on real files in a temporary folder. Replacements go through a
 * temporary file beside the target, which takes the target's name only once confirmed, so the
 * tests look both at the content and at the full list of names left behind. Failures are checked
 * by their two parts: `que`, the path asked for, and `motivo`, the system's reason as text. Modes,
 * name lengths and missing folders are tried at the points where the system itself would refuse or
 * alter the result.
 */
#include "plataforma/Archivos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "apoyo/Entorno.h"

namespace orvendal::archivos {
namespace {

using pruebas::DirectorioTemporal;

// Sorted because directory_iterator promises no order. Names with a leading dot are included, so a
// temporary file left behind shows up.
std::vector<std::string> nombres(const fs::path& carpeta) {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(carpeta)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

// Replaces `ruta` with `bytes` through a temporary file.
Resultado<> reemplazar(const fs::path& ruta, std::string_view bytes) {
    // A failed write returns with the temporary unconfirmed, and its destructor then clears it
    // away; the target is touched only by confirmar().
    ArchivoTemporal temporal(ruta);
    if (auto r = temporal.escribir(bytes); !r) return r;
    return temporal.confirmar();
}

TEST(Archivos, AtomicReplaceLeavesOnlyTheNewFile) {
    DirectorioTemporal t;
    fs::path ruta = t.ruta() / "a.html";
    pruebas::escribir(ruta, "viejo");
    auto r = reemplazar(ruta, "nuevo");
    EXPECT_TRUE(r.ok()) << r.error().motivo;
    EXPECT_EQ(pruebas::leer(ruta), "nuevo");
    EXPECT_EQ(nombres(t.ruta()), std::vector<std::string>{"a.html"});
    // A file created for its owner alone and then moved into place would fail here. The check
    // presumes a umask that leaves others their read bit, such as 022.
    EXPECT_EQ(fs::status(ruta).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST(Archivos, UnconfirmedTemporaryFileIsRemovedAndTargetKept) {
    DirectorioTemporal t;
    fs::path ruta = t.ruta() / "a.png";
    pruebas::escribir(ruta, "bueno");
    {
        // The block closes without confirmar(), so leaving it is what must remove the temporary
        // file.
        ArchivoTemporal temporal(ruta);
        ASSERT_TRUE(temporal.escribir("a medias").ok());
        auto n = nombres(t.ruta());
        ASSERT_EQ(n.size(), 2u);
        // The dot sorts before the letter "a", so the temporary file is n[0] and the target n[1].
        // Its name is a dot, the target's name, another dot, a varying part and the suffix.
        EXPECT_TRUE(n[0].starts_with(".a.png.") && n[0].ends_with(kSufijoTemporal)) << n[0];
    }
    EXPECT_EQ(pruebas::leer(ruta), "bueno");
    EXPECT_EQ(nombres(t.ruta()), std::vector<std::string>{"a.png"});
}

TEST(Archivos, WriteIntoMissingFolderFails) {
    DirectorioTemporal t;
    fs::path ruta = t.ruta() / "no" / "a.html";
    auto r = reemplazar(ruta, "x");
    ASSERT_FALSE(r.ok());
    // The error names the file the caller asked for, not the temporary one that could not be
    // created.
    EXPECT_EQ(r.error().que, ruta.string());
    EXPECT_EQ(r.error().motivo, "No such file or directory");
    EXPECT_FALSE(fs::exists(t.ruta() / "no"));
}

TEST(Archivos, LeftoverTemporaryFilesAreSweptAway) {
    DirectorioTemporal t;
    pruebas::escribir(t.ruta() / "h" / "archivos" / ".a.html.Xy12Zq.orvendal-tmp", "x");
    pruebas::escribir(t.ruta() / "h" / "a.html", "x");
    // A leading dot alone does not make a file a leftover: this one lacks the suffix and has to
    // stay.
    pruebas::escribir(t.ruta() / "h" / ".oculto", "x");
    // The result is the number of files removed. The one match lies two folders down, so the sweep
    // has to descend.
    EXPECT_EQ(limpiarTemporales(t.ruta()), 1);
    EXPECT_TRUE(fs::exists(t.ruta() / "h" / "a.html"));
    EXPECT_TRUE(fs::exists(t.ruta() / "h" / ".oculto"));
}

TEST(Archivos, SubfoldersAreListedByNameWithoutFiles) {
    DirectorioTemporal t;
    fs::create_directories(t.ruta() / "57-2026");
    fs::create_directories(t.ruta() / "123-2023");
    pruebas::escribir(t.ruta() / "nota.txt", "x");
    auto lista = listarSubcarpetas(t.ruta());
    ASSERT_TRUE(lista.ok()) << lista.error().motivo;
    // The order is that of text, not of numbers: "123-2023" comes before "57-2026" because "1" is
    // less than "5".
    EXPECT_EQ(lista.valor(), (std::vector<fs::path>{t.ruta() / "123-2023", t.ruta() / "57-2026"}));
    // No root yet is no historic yet, not a failure.
    auto ninguna = listarSubcarpetas(t.ruta() / "no-existe");
    ASSERT_TRUE(ninguna.ok()) << ninguna.error().motivo;
    EXPECT_TRUE(ninguna.valor().empty());
}

TEST(Archivos, AFolderThatCannotBeListedSaysWhy) {
    DirectorioTemporal t;
    pruebas::escribir(t.ruta() / "archivo", "x");
    fs::create_directories(t.ruta() / "cerrada" / "57-2026");
    // With no permissions left the folder exists but cannot be opened, which must not pass for an
    // empty one.
    fs::permissions(t.ruta() / "cerrada", fs::perms::none);
    struct Caso {
        fs::path raiz;
        const char* motivo;
        bool bastaRoot;  // whether the case holds for root too, whom permissions do not stop
    };
    // The second case looks below a regular file. That is a failure, unlike a name that is simply
    // absent, which gives an empty list.
    for (const Caso& c : {Caso{t.ruta() / "archivo", "Not a directory", true},
                          Caso{t.ruta() / "archivo" / "debajo", "Not a directory", true},
                          Caso{t.ruta() / "cerrada", "Permission denied", false}}) {
        if (!c.bastaRoot && ::geteuid() == 0) continue;
        auto r = listarSubcarpetas(c.raiz);
        ASSERT_FALSE(r.ok()) << c.raiz;
        EXPECT_EQ(r.error().que, c.raiz.string());
        EXPECT_EQ(r.error().motivo, c.motivo);
    }
    // Given back so that the folder can be entered and deleted again.
    fs::permissions(t.ruta() / "cerrada", fs::perms::owner_all);
}

// Sets the umask for as long as it lives.
class Umask {
  public:
    // umask() returns the mask it replaces, so one call both sets the new one and saves the old.
    // The mask belongs to the whole process, hence the need to restore it.
    explicit Umask(mode_t mascara) : anterior_(::umask(mascara)) {}
    ~Umask() { ::umask(anterior_); }
    // A copy would restore the mask a second time, perhaps after another one had been set.
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

  private:
    mode_t anterior_;
};

// Masking with 07777 drops the file type bits and keeps the permissions. A failed stat gives 0, a
// mode that none of the cases below expects, so a missing file fails the comparison.
mode_t modo(const fs::path& ruta) {
    struct stat estado {};
    return ::stat(ruta.c_str(), &estado) == 0 ? estado.st_mode & 07777 : 0;
}

TEST(Archivos, FilesFollowTheUmaskAsFoldersDo) {
    struct Caso {
        mode_t umask;
        mode_t archivo;
        mode_t carpeta;
    };
    // Files get 0666 and folders 0777, less the bits of the umask: with 027, 0666 becomes 0640 and
    // 0777 becomes 0750.
    for (const Caso& c : {Caso{077, 0600, 0700}, Caso{022, 0644, 0755}, Caso{027, 0640, 0750}, Caso{002, 0664, 0775},
                          Caso{0, 0666, 0777}}) {
        DirectorioTemporal t;
        pruebas::escribir(t.ruta() / "previo.html", "viejo");
        // Set to 0600 so that a mode carried over from the old file would show: under 022 the
        // result has to be 0644.
        fs::permissions(t.ruta() / "previo.html", fs::perms::owner_read | fs::perms::owner_write);
        // Set only after the earlier file is prepared, and restored before `t` is destroyed, since
        // locals go in reverse order.
        Umask mascara(c.umask);
        ASSERT_TRUE(crearCarpeta(t.ruta() / "carpeta").ok());
        ASSERT_TRUE(reemplazar(t.ruta() / "nuevo.png", "png").ok());
        ASSERT_TRUE(escribirTexto("nuevo", t.ruta() / "previo.html", Escritura::reemplazar).ok());
        EXPECT_EQ(modo(t.ruta() / "carpeta"), c.carpeta) << std::oct << c.umask;
        EXPECT_EQ(modo(t.ruta() / "nuevo.png"), c.archivo) << std::oct << c.umask;
        // A replaced file is a new one: the umask decides, not the earlier file's mode.
        EXPECT_EQ(modo(t.ruta() / "previo.html"), c.archivo) << std::oct << c.umask;
    }
}

TEST(Archivos, ANameOfTheLongestLengthIsWrittenThroughItsTemporaryFile) {
    DirectorioTemporal t;
    std::string enes;
    // The letter takes two bytes in UTF-8, so 125 of them make 250 bytes, and ".html" brings the
    // name to 255.
    for (int i = 0; i < 125; ++i) enes += "\u00f1";
    const fs::path ruta = t.ruta() / (enes + ".html");  // 255 bytes
    ASSERT_EQ(ruta.filename().string().size(), kLargoNombre);
    {
        ArchivoTemporal temporal(ruta);
        ASSERT_TRUE(temporal.escribir("pagina").ok());
        auto n = nombres(t.ruta());
        ASSERT_EQ(n.size(), 1u);
        // The target's name is already at the limit, so the dot, the varying part and the suffix
        // fit only if the name inside the temporary one is cut short.
        EXPECT_LE(n[0].size(), kLargoNombre) << n[0];
        // The first 100 bytes are 50 whole letters, so the compared prefix does not end in the
        // middle of one.
        EXPECT_TRUE(n[0].starts_with(std::string(".").append(enes, 0, 100)) && n[0].ends_with(kSufijoTemporal)) << n[0];
        auto r = temporal.confirmar();
        ASSERT_TRUE(r.ok()) << r.error().motivo;
    }
    EXPECT_EQ(pruebas::leer(ruta), "pagina");
    EXPECT_EQ(nombres(t.ruta()), std::vector<std::string>{ruta.filename().string()});

    // One byte more is the system's refusal, with its reason.
    auto largo = reemplazar(t.ruta() / (enes + "x.html"), "x");
    ASSERT_FALSE(largo.ok());
    EXPECT_EQ(largo.error().motivo, "File name too long");
    // Still just the page written above: the refused write left no temporary file.
    EXPECT_EQ(nombres(t.ruta()).size(), 1u);
}

TEST(Archivos, CreatingAnExistingFolderIsNoError) {
    DirectorioTemporal t;
    EXPECT_TRUE(crearCarpeta(t.ruta() / "x").ok());
    EXPECT_TRUE(crearCarpeta(t.ruta() / "x").ok());
    // Only an existing folder is accepted; a regular file of that name is an error.
    pruebas::escribir(t.ruta() / "f", "x");
    auto r = crearCarpeta(t.ruta() / "f");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().que, (t.ruta() / "f").string());
    EXPECT_FALSE(r.error().motivo.empty());
}

TEST(Archivos, ReadingAndExistenceTellWhyNot) {
    DirectorioTemporal t;
    // The explicit length keeps the zero byte, which would otherwise end the string, and 0xAE
    // alone is not valid UTF-8: reading has to return bytes unchanged.
    pruebas::escribir(t.ruta() / "a", std::string("x\0\xAE", 3));
    auto leido = leer(t.ruta() / "a");
    ASSERT_TRUE(leido.ok());
    EXPECT_EQ(leido.valor(), std::string("x\0\xAE", 3));
    auto falta = leer(t.ruta() / "b");
    ASSERT_FALSE(falta.ok());
    EXPECT_EQ(falta.error().que, (t.ruta() / "b").string());
    EXPECT_EQ(falta.error().motivo, "No such file or directory");

    auto si = existe(t.ruta() / "a");
    // Absence is a valid answer here, ok() with false, whereas leer() treats it as a failure.
    auto no = existe(t.ruta() / "b");
    ASSERT_TRUE(si.ok() && no.ok());
    EXPECT_TRUE(si.valor());
    EXPECT_FALSE(no.valor());
    EXPECT_EQ(tamano(t.ruta() / "a"), 3u);
    // A folder has no size to give, and gets the same empty answer as a missing file.
    EXPECT_EQ(tamano(t.ruta()), std::nullopt);
    EXPECT_EQ(tamano(t.ruta() / "b"), std::nullopt);
}

TEST(EscribirTexto, ReplacesOrAppendsAndEndsWithCrLf) {
    DirectorioTemporal t;
    fs::path ruta = t.ruta() / "a.html";
    // Each call adds its own line ending, so two calls give two complete lines.
    EXPECT_TRUE(escribirTexto("uno", ruta, Escritura::reemplazar).ok());
    EXPECT_TRUE(escribirTexto("dos", ruta, Escritura::agregar).ok());
    EXPECT_EQ(pruebas::leer(ruta), "uno\r\ndos\r\n");
    // The byte 0xAE goes out as it came in, with no conversion to UTF-8.
    EXPECT_TRUE(escribirTexto("tres \xAE", ruta, Escritura::reemplazar).ok());
    EXPECT_EQ(pruebas::leer(ruta), "tres \xAE\r\n");
    // Appending to a file not there yet starts it.
    EXPECT_TRUE(escribirTexto("cuatro", t.ruta() / "b.txt", Escritura::agregar).ok());
    EXPECT_EQ(pruebas::leer(t.ruta() / "b.txt"), "cuatro\r\n");
    EXPECT_EQ(nombres(t.ruta()), (std::vector<std::string>{"a.html", "b.txt"}));
}

TEST(EscribirTexto, MissingFolderCreatesNothing) {
    DirectorioTemporal t;
    // Appending may start a missing file, but neither mode may create the folder it would go in.
    for (Escritura modo : {Escritura::reemplazar, Escritura::agregar}) {
        auto r = escribirTexto("x", t.ruta() / "no" / "a.html", modo);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().que, (t.ruta() / "no" / "a.html").string());
    }
    EXPECT_FALSE(fs::exists(t.ruta() / "no"));
}

}  // namespace
}  // namespace orvendal::archivos

#include "descarga/EtapasAlumnos.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"
#include "descarga/Localizacion.h"
#include "servicio/Alumnos.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

struct EtapasAlumnos : ::testing::Test {
    EtapasAlumnos() {
        e.sesion();
        alumnos.cargar(
            "1001,Ana\xAE"
            "1003,Luis\xAE");
    }
    fs::path archivo(const char* carpeta, const char* nombre) const {
        return e.historico() / "archivos" / carpeta / nombre;
    }
    Entorno e;
    Alumnos alumnos;
    Tarea& tarea = e.tarea;
    const pruebas::SeguimientoGrabado& visto = e.seguimiento;
};

TEST_F(EtapasAlumnos, PageVariantsFollowTheFlags) {
    struct Caso {
        const char* infoFin;
        const char* certiFin;
        const char* rutaInforme;
        const char* rutaCertificado;
    };
    for (const Caso& c : {Caso{"SI", "3", "infoFinal2", "certificado3"}, Caso{"0", "2", "infoFinal", "certificado2"},
                          Caso{"si", " 3", "infoFinal", "certificado"}, Caso{"", "1", "infoFinal", "certificado"}}) {
        e.sesion(c.infoFin, c.certiFin);
        e.servicio.limpiarRegistro();
        descargarInformesFinales(tarea, alumnos);
        descargarCertificados(tarea, alumnos);
        auto p = e.peticiones();
        ASSERT_EQ(p.size(), 4u);
        EXPECT_EQ(p[0], std::string("/salones/57/2010/") + c.rutaInforme + "/1001/quorvexo/?azar=N&");
        EXPECT_EQ(p[2], std::string("/salones/57/2010/") + c.rutaCertificado + "/1001/quorvexo/?azar=N&");
    }
    EXPECT_TRUE(fs::exists(archivo("infoFinal", "1003.html")));
    EXPECT_TRUE(fs::exists(archivo("certificados", "1003.html")));
}

TEST_F(EtapasAlumnos, FinalReportRewritesTheFirstStampOnlyAndAppendsTheLongBlock) {
    const std::string o = e.servicio.origen();
    e.servicio.fallar("/salones/*", {.estado = 200,
                                     .cuerpo = "<img src=\"" + o + "/images/colegios/57/logo.png\"><img src=\"" + o +
                                               "/images/promovido.png\"><img src=\"" + o +
                                               "/images/promovido.png\"><img src=\"" + o + "/IMAGES/reprobado.png\">"});
    descargarInformesFinales(tarea, alumnos);
    EXPECT_EQ(pruebas::leer(archivo("infoFinal", "1001.html")),
              "<img src=\"..\\images\\logo.png\"><img src=\"..\\images\\promovido.png\"><img src=\"" + o +
                  "/images/promovido.png\"><img src=\"" + o + "/IMAGES/reprobado.png\">" +
                  std::string(kScriptsPaginaCompleto) + "\r\n");
    EXPECT_EQ(visto.elementos,
              (std::vector<std::string>{"Informe Final (1001): Ana - 1 de 2", "Informe Final (1003): Luis - 2 de 2"}));
    EXPECT_EQ(visto.rotulo, "Descargando Informes Finales");
}

TEST_F(EtapasAlumnos, CertificateBlanksTheFolioInAnyCapitals) {
    e.servicio.fallar("/salones/*", {.estado = 200,
                                     .cuerpo = "FOLIO: \xAE"
                                               "FOLIO\xAE|Folio: \xAE"
                                               "folio\xAE"});
    descargarCertificados(tarea, alumnos);
    EXPECT_EQ(pruebas::leer(archivo("certificados", "1001.html")),
              "Folio: _______|Folio: _______" + std::string(kScriptsPaginaCompleto) + "\r\n");
}

TEST_F(EtapasAlumnos, EnrolmentSheetPointsAtTheArchivesPhotos) {
    descargarMatriculas(tarea, alumnos);
    std::string hoja = pruebas::leer(archivo("matriculas", "1001.html"));
    EXPECT_NE(hoja.find("src=\"..\\fotos\\1001-alumno.jpg\""), std::string::npos);
    EXPECT_EQ(hoja.find(e.servicio.origen()), std::string::npos);
    EXPECT_NE(pruebas::leer(archivo("matriculas", "1003.html")).find("src=\"..\\images\\default-avatar.png\""),
              std::string::npos);
    EXPECT_EQ(e.peticiones()[0], "/alumnos/57/2010/hojaMatricula/1001/quorvexo/?azar=N&");
}

TEST_F(EtapasAlumnos, InformationPageIsStoredUnchanged) {
    std::string pagina = "<img src=\"" + e.servicio.origen() + "/images/colegios/57/logo.png\">";
    e.servicio.fallar("/querys/quorvexo/infoAlumno.php", {.cuerpo = pagina});
    descargarInfoAlumnos(tarea, alumnos);
    EXPECT_EQ(e.peticiones()[0], "/querys/quorvexo/infoAlumno.php?azar=N&idcolegio=57&idalumno=1001");
    EXPECT_EQ(pruebas::leer(archivo("infoAlumnos", "1001.html")), pagina + "\r\n");
    EXPECT_EQ(visto.elementos[0], "InfoAlumno (1001): Ana - 1 de 2");
}

TEST_F(EtapasAlumnos, PhotosAreDownloadedOnlyOnExactlySi) {
    // 1003 has no photo in the sample school; an earlier copy of it stays.
    fs::create_directories(archivo("fotos", ""));
    pruebas::escribir(archivo("fotos", "1003-alumno.jpg"), "foto de antes");
    descargarFotos(tarea, alumnos);
    EXPECT_TRUE(pruebas::leer(archivo("fotos", "1001-alumno.jpg")).starts_with("\xFF\xD8"));
    EXPECT_EQ(pruebas::leer(archivo("fotos", "1003-alumno.jpg")), "foto de antes");
    auto p = e.peticiones();
    EXPECT_EQ(p[0], "/querys/quorvexo/existe.php?azar=N&f=" + e.servicio.origen() + "/jup/images/57/1001-alumno.jpg");
    EXPECT_EQ(p[1], "/jup/images/57/1001-alumno.jpg");
    EXPECT_EQ(visto.elementos[1], "Foto de alumno (1003): Luis - 2 de 2");

    for (const char* respuesta : {"si", "SI\r\n", " SI"}) {
        Entorno f;
        f.sesion();
        f.servicio.fallar("/querys/quorvexo/existe.php", {.cuerpo = respuesta});
        descargarFotos(f.tarea, alumnos);
        for (const auto& q : f.peticiones()) EXPECT_FALSE(q.starts_with("/jup/")) << respuesta;
    }
}

TEST_F(EtapasAlumnos, EmptyListCreatesTheFolderAndRequestsNothing) {
    Alumnos vacia;
    descargarCertificados(tarea, vacia);
    EXPECT_TRUE(fs::is_directory(e.historico() / "archivos" / "certificados"));
    EXPECT_TRUE(e.servicio.registro().empty());
    EXPECT_EQ(visto.rotulo, "Descargando Certificados Finales");
}

}  // namespace
}  // namespace orvendal

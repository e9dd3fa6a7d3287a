#include "descarga/EtapasSalones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "apoyo/Entorno.h"
#include "descarga/Etapa.h"
#include "plataforma/Archivos.h"
#include "plataforma/Rutas.h"
#include "plataforma/SistemaArchivos.h"
#include "servicio/Salones.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

struct EtapasSalones : ::testing::Test {
    EtapasSalones() {
        e.sesion();
        salones.cargar("\r\n12,5A\xAE\r\n7,5B\xAE");
        e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "<html>salon</html>"});
        e.servicio.fallar("/notas/*", {.estado = 200, .cuerpo = "<html>consolidado</html>"});
    }
    Entorno e;
    Salones salones;
    Tarea& tarea = e.tarea;
    const pruebas::SeguimientoGrabado& visto = e.seguimiento;
};

TEST_F(EtapasSalones, PagesAreRequestedInOrderAndStoredUnderTheirIds) {
    descargarSalones(tarea, salones);
    EXPECT_EQ(visto.elementos,
              (std::vector<std::string>{"Descargando Salon (12): 5A - 1 de 2", "Descargando Salon (7): 5B - 2 de 2"}));
    EXPECT_EQ(e.peticiones(), (std::vector<std::string>{
                                  "/querys/quorvexo/alumnos.php?azar=N&idcolegio=57&tipo=html&salon=12",
                                  "/querys/quorvexo/alumnos.php?azar=N&idcolegio=57&tipo=html&salon=7",
                              }));
    EXPECT_TRUE(fs::exists(e.historico() / "archivos" / "salones" / "7.html"));
    using Etapa = pruebas::SeguimientoGrabado::Etapa;
    EXPECT_EQ(visto.etapas, (std::vector<Etapa>{{etapas::kSalones, "Descargando Salones", 2}}));
    EXPECT_EQ(visto.rotulo, "Descargando Salones");
    EXPECT_EQ(visto.hechos, 2);
}

TEST_F(EtapasSalones, ReferencesBecomeRelativeAndLabelsLoseTheNoteColonOnlyInGrades) {
    const std::string o = e.servicio.origen();
    const std::string pagina = "<img src=\"" + o + "/IMAGES/Colegios/57/logo.png\"><img src=\"" + o +
                               "/imgTXT.php?txt=NOTA:\"><img src=\"" + o + "/imgTXT.php?txt=Total%20Fallas\">";
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = pagina});
    e.servicio.fallar("/notas/*", {.estado = 200, .cuerpo = pagina});
    descargarSalones(tarea, salones);
    descargarConsolidadoNotas(tarea, salones);
    descargarConsolidadoFallas(tarea, salones);
    const std::string notas =
        "<img src=\"..\\images\\logo.png\"><img src=\"../images/labels/NOTA\">"
        "<img src=\"../images/labels/Total%20Fallas\">\r\n";
    EXPECT_EQ(pruebas::leer(e.historico() / "archivos" / "salones" / "12.html"), notas);
    EXPECT_EQ(pruebas::leer(e.historico() / "archivos" / "consolidadoN" / "12.html"), notas);
    EXPECT_EQ(pruebas::leer(e.historico() / "archivos" / "consolidadoF" / "12.html"),
              "<img src=\"..\\images\\logo.png\"><img src=\"../images/labels/NOTA:\">"
              "<img src=\"../images/labels/Total%20Fallas\">\r\n");
}

TEST_F(EtapasSalones, ConsolidatedRoutesUseTheFixedSegmentAndPeriodFour) {
    e.valores.anoActual = "2023";
    descargarConsolidadoNotas(tarea, salones);
    descargarConsolidadoFallas(tarea, salones);
    auto p = e.peticiones();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], "/notas/57/2010/consolidado/12/4/quorvexo/?azar=N&");
    EXPECT_EQ(p[3], "/notas/57/2010/consolidadof/7/4/quorvexo/?azar=N&");
    EXPECT_EQ(visto.elementos[2], "Descargando Consolidado Fallas (12): 5A - 1 de 2");
    EXPECT_TRUE(fs::exists(e.ajustes().archivo / "57-2023" / "archivos" / "consolidadoF" / "7.html"));
}

// Writes fail as on a full disk once `libres` bytes have gone, part way through a write.
class DiscoLleno final : public archivos::SistemaArchivos {
  public:
    explicit DiscoLleno(std::size_t libres) : libres_(libres) {}
    ssize_t escribir(int fd, const void* datos, std::size_t n) override {
        if (libres_ == 0) {
            errno = ENOSPC;
            return -1;
        }
        n = std::min(n, libres_);
        libres_ -= n;
        return SistemaArchivos::escribir(fd, datos, n);
    }

  private:
    std::size_t libres_;
};

TEST(SalonesSinEspacio, EachPageFailsWithTheSystemsReasonAndTheEarlierFilesStay) {
    for (std::size_t libres : {std::size_t{0}, std::size_t{10}}) {
        Entorno e;
        e.sesion();
        Salones salones;
        salones.cargar("\r\n12,5A\xAE\r\n7,5B\xAE");
        e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "<html>salon nuevo</html>"});
        const fs::path carpeta = e.historico() / "archivos" / "salones";
        pruebas::escribir(carpeta / "12.html", "el de antes");
        {
            DiscoLleno disco(libres);
            archivos::SustituirSistemaArchivos sustituto(disco);
            descargarSalones(e.tarea, salones);
        }
        const Recuento& c = e.tarea.recuento();
        EXPECT_EQ(c.elementos, 2) << libres;
        ASSERT_EQ(c.fallos.size(), 2u) << libres;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(c.fallos[i].que, (carpeta / (i == 0 ? "12.html" : "7.html")).string()) << libres;
            EXPECT_EQ(c.fallos[i].motivo, "no se pudo escribir: No space left on device") << libres;
        }
        EXPECT_EQ(pruebas::leer(carpeta / "12.html"), "el de antes") << libres;
        EXPECT_FALSE(fs::exists(carpeta / "7.html")) << libres;
        EXPECT_EQ(archivos::limpiarTemporales(e.temporal.ruta()), 0) << libres;  // nothing half-written left
        EXPECT_EQ(e.seguimiento.hechos, 2) << libres;                            // the stage went on to the end
    }
}

TEST(SalonesVacios, CreateTheFolderAndRequestNothing) {
    Entorno e;
    e.sesion();
    Salones salones;
    descargarSalones(e.tarea, salones);
    EXPECT_TRUE(fs::is_directory(e.historico() / "archivos" / "salones"));
    EXPECT_TRUE(e.servicio.registro().empty());
    using Etapa = pruebas::SeguimientoGrabado::Etapa;
    EXPECT_EQ(e.seguimiento.etapas, (std::vector<Etapa>{{etapas::kSalones, "Descargando Salones", 0}}));
    EXPECT_TRUE(e.seguimiento.elementos.empty());
}

TEST(SalonesConIdHostil, StayInsideTheirFolder) {
    Entorno e;
    e.sesion();
    Salones salones;
    salones.cargar("../../../fuera,x\xAE/etc/y,z\xAE");
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "<html>salon</html>"});
    descargarSalones(e.tarea, salones);
    EXPECT_TRUE(fs::exists(e.historico() / "archivos" / "salones" / "fuera.html"));
    EXPECT_TRUE(fs::exists(e.historico() / "archivos" / "salones" / "etcy.html"));
    EXPECT_FALSE(fs::exists(e.temporal.ruta() / "fuera.html"));
    EXPECT_FALSE(fs::exists(e.ajustes().archivo / "fuera.html"));
}

// An id is service text: its page is named by the id's UTF-8 form on every system.
TEST(SalonesConIdAcentuado, AreStoredUnderTheirNamesInUtf8) {
    Entorno e;
    e.sesion();
    Salones salones;
    salones.cargar(
        "10\xF1,x\xAE"
        "Bogot\xE1,z\xAE");
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "<html>salon</html>"});
    descargarSalones(e.tarea, salones);
    std::set<std::string> vistos;
    for (const auto& f : fs::directory_iterator(e.historico() / "archivos" / "salones"))
        vistos.insert(utf8DeRuta(f.path().filename()));
    EXPECT_EQ(vistos, (std::set<std::string>{"10\u00f1.html", "Bogot\u00e1.html"}));
    EXPECT_TRUE(e.tarea.recuento().fallos.empty());
}

}  // namespace
}  // namespace orvendal

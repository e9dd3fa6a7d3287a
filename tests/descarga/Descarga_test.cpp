#include "descarga/Descarga.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <sstream>
#include <thread>

#include "apoyo/Corrida.h"
#include "apoyo/Entorno.h"
#include "descarga/Etapa.h"
#include "historico/Historicos.h"
#include "historico/RegistroDescarga.h"
#include "plataforma/Archivos.h"
#include "plataforma/Cerrojo.h"
#include "plataforma/Rutas.h"
#include "servicio/Alumnos.h"
#include "servicio/Materias.h"
#include "servicio/Salones.h"

namespace orvendal {
namespace {

using namespace std::chrono_literals;
using pruebas::Entorno;

// A front end's side of a run: its collections, loaded as the login leaves them.
struct Corrida {
    explicit Corrida(Entorno& e) : e(e) {
        e.sesion();
        salones.cargar("\r\n101,Primero A\xAE\r\n102,Primero B\xAE\r\n201,Segundo A\xAE\r\n301,Tercero\xAE");
    }
    Recuento correr() {
        auto r = descargarHistorico(e.tarea, salones, alumnos, materias);
        EXPECT_TRUE(r.ok()) << r.error().que << ": " << r.error().motivo;
        return r ? r.valor() : Recuento{};
    }
    Entorno& e;
    Salones salones;
    Alumnos alumnos;
    Materias materias;
};

// Every file under `raiz` and its bytes. Information pages are left out: the service sends them
// with its own address in them, which differs from one test service to the next.
std::map<std::string, std::string> contenido(const fs::path& raiz) {
    auto archivos = pruebas::contenido(raiz);
    std::erase_if(archivos, [](const auto& a) { return a.first.starts_with("archivos/infoAlumnos/"); });
    return archivos;
}

// The names of the files that differ, for a readable failure.
std::vector<std::string> diferencias(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b) {
    std::vector<std::string> nombres;
    for (const auto& [nombre, bytes] : a)
        if (!b.contains(nombre) || b.at(nombre) != bytes) nombres.push_back(nombre);
    for (const auto& [nombre, bytes] : b)
        if (!a.contains(nombre)) nombres.push_back(nombre);
    return nombres;
}

TEST(Descarga, StagesRunInOrderAndTheFrontEndIsToldOfEach) {
    Entorno e;
    Corrida c(e);
    Recuento cuenta = c.correr();
    EXPECT_EQ(e.seguimiento.mensajes, std::vector<std::string>{"Listo Historico"});
    EXPECT_TRUE(cuenta.fallos.empty());
    EXPECT_GT(cuenta.elementos, 150);

    // Each stage's requests come after the previous stage's and before the next one's.
    const std::vector<std::string> etapas = {
        "/jscript/",        "tomarValor.php", "/images/",        "salones.php",
        "tipo=html&salon=", "/consolidado/",  "/consolidadof/",  "alumnos.php?azar=N&idcolegio=57&tipo=matrix",
        "/infoFinal/",      "/certificado2/", "/hojaMatricula/", "infoAlumno.php",
        "existe.php",       "materias.php",   "/imgTXT.php",
    };
    auto p = e.peticiones();
    std::size_t desde = 0;
    for (const auto& etapa : etapas) {
        auto es = [&](const std::string& q) { return q.find(etapa) != std::string::npos; };
        auto primera = std::find_if(p.begin() + static_cast<std::ptrdiff_t>(desde), p.end(), es);
        ASSERT_NE(primera, p.end()) << etapa;
        EXPECT_EQ(std::find_if(p.begin(), primera, es), primera) << etapa << " ran before its turn";
        desde = static_cast<std::size_t>(primera - p.begin());
    }
    EXPECT_EQ(e.peticiones().back(), "/imgTXT.php?txt=Puesto");

    // One routine, its ten stages in order, and its tally as it ended.
    const pruebas::SeguimientoGrabado& s = e.seguimiento;
    EXPECT_EQ(s.rutinas, std::vector<Rutina>{Rutina::descarga});
    std::vector<int> numeros, enOrden(etapas::kTotal);
    for (const auto& etapa : s.etapas) numeros.push_back(etapa.numero);
    std::iota(enOrden.begin(), enOrden.end(), 1);
    EXPECT_EQ(numeros, enOrden);
    ASSERT_EQ(s.terminadas.size(), 1u);
    EXPECT_EQ(s.terminadas[0].elementos, cuenta.elementos);
    EXPECT_FALSE(s.terminadas[0].cancelada);
    auto historicos = listarHistoricos(e.ajustes().archivo);
    ASSERT_TRUE(historicos);
    EXPECT_EQ(historicos.valor(), std::vector<fs::path>{e.historico()});
    EXPECT_EQ(c.alumnos.size(), 30u);
    EXPECT_EQ(c.materias.size(), 8u);
    EXPECT_EQ(archivos::limpiarTemporales(e.temporal.ruta()), 0);
}

TEST(Descarga, IndexPageReachesTheImagesFromTheTop) {
    Entorno e;
    Corrida c(e);
    c.correr();
    std::string indice = pruebas::leer(e.historico() / "index.html");
    EXPECT_NE(indice.find("src=\"archivos\\images\\logo.png\""), std::string::npos);
    EXPECT_NE(indice.find("src=\"archivos\\images\\rector.png\""), std::string::npos);
    EXPECT_EQ(indice.find(e.servicio.origen()), std::string::npos);
    EXPECT_TRUE(indice.ends_with("</html>\r\n"));
}

TEST(Descarga, SecondRunWithFailuresKeepsTheEarlierFilesAndCountsThem) {
    Entorno e;
    Corrida primera(e);
    primera.correr();
    auto antes = contenido(e.historico());

    Entorno f;  // a fresh service and window, the same archive
    f.contexto.ajustes.archivo = e.ajustes().archivo;
    f.servicio.fallar("/salones/57/2010/infoFinal/1005/quorvexo/", {.estado = 500});
    f.servicio.fallar("/alumnos/57/2010/hojaMatricula/1007/quorvexo/", {.vacio = true});
    f.servicio.fallar("/images/bg.gif", {.estado = 404});
    Corrida segunda(f);
    Recuento cuenta = segunda.correr();

    EXPECT_EQ(diferencias(contenido(e.historico()), antes), std::vector<std::string>{});
    ASSERT_EQ(cuenta.fallos.size(), 3u);
    std::string fallos;
    for (const auto& fallo : cuenta.fallos) fallos += fallo.que + "\n";
    EXPECT_NE(fallos.find("/images/bg.gif\n"), std::string::npos) << fallos;
    EXPECT_NE(fallos.find("/infoFinal/1005/quorvexo/?azar="), std::string::npos) << fallos;
    EXPECT_NE(fallos.find("/hojaMatricula/1007/quorvexo/?azar="), std::string::npos) << fallos;
    const auto& mensajes = f.seguimiento.mensajes;
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0], "Listo Historico\n" + lineaFallos(cuenta));
    EXPECT_NE(mensajes[0].find("Fallaron 3 de " + std::to_string(cuenta.elementos)), std::string::npos);
}

TEST(Descarga, AnArchiveRootWithALineBreakInItsNameIsUsedAsGiven) {
    Entorno e;
    e.contexto.ajustes.archivo = e.temporal.ruta() / "Historicos\nde la sede";
    Corrida c(e);
    Recuento cuenta = c.correr();
    EXPECT_TRUE(cuenta.fallos.empty()) << cuenta.fallos.front().que << ": " << cuenta.fallos.front().motivo;
    EXPECT_TRUE(fs::exists(e.ajustes().archivo / "57-2026" / "archivos" / "fotos" / "1001-alumno.jpg"));
    EXPECT_TRUE(fs::exists(e.ajustes().archivo / "57-2026" / "archivos" / "images" / "logo.png"));
}

#if defined(_WIN32)
// Windows holds no line break in a file name: such an archive root is refused, named as given,
// before anything is asked of the service or stored.
TEST(Descarga, AnArchiveRootWithALineBreakInItsNameIsRefusedOnWindows) {
    Entorno e;
    e.contexto.ajustes.archivo = e.temporal.ruta() / "Historicos\nde la sede";
    Corrida c(e);
    e.servicio.limpiarRegistro();
    auto r = descargarHistorico(e.tarea, c.salones, c.alumnos, c.materias);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().que.starts_with(utf8DeRuta(e.ajustes().archivo))) << r.error().que;
    EXPECT_FALSE(r.error().motivo.empty());
    EXPECT_TRUE(e.servicio.registro().empty());
    EXPECT_EQ(pruebas::contenido(e.temporal.ruta()), (std::map<std::string, std::string>{}));
}
#endif

TEST(Descarga, ADroppingServiceEndsInBoundedTime) {
    Entorno e(prueba::escuelaMuestra(), {.conexion = 1000ms, .silencio = 1000ms});
    Corrida c(e);
    e.servicio.fallar("/*", {.cortar = true});
    auto inicio = std::chrono::steady_clock::now();
    Recuento cuenta = c.correr();
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 60s);
    EXPECT_EQ(e.seguimiento.mensajes.size(), 1u);
    EXPECT_GT(cuenta.fallos.size(), 10u);
    EXPECT_FALSE(fs::exists(e.historico() / "index.html"));
    EXPECT_EQ(archivos::limpiarTemporales(e.temporal.ruta()), 0);
}

TEST(Descarga, NoClassroomsStillWritesTheSharedPart) {
    Entorno e;
    e.sesion();
    Salones salones;
    Alumnos alumnos;
    Materias materias;
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "sin alumnos"});
    (void)descargarHistorico(e.tarea, salones, alumnos, materias);
    EXPECT_TRUE(fs::exists(e.historico() / "index.html"));
    EXPECT_TRUE(fs::exists(e.historico() / "configuracion.txt"));
    EXPECT_EQ(e.seguimiento.mensajes, std::vector<std::string>{"Listo Historico"});
    EXPECT_TRUE(alumnos.empty());
}

// Stopped while a photo's transfer stalls, whatever the connections, a run ends at once and says
// so: what it stored is on disk and in its record, the photo it was getting keeps its earlier
// file, no temporary file is left, nothing of the later stages was begun, and the historic's lock
// is free for the next run. With one connection the photos before it were stored, and nothing was
// asked after it.
TEST(Descarga, AStopWhileAFileStallsEndsTheRunAndKeepsWhatWasStored) {
    const std::string lenta = "/jup/images/57/1004-alumno.jpg";
    for (int conexiones : {1, 4}) {
        SCOPED_TRACE(conexiones);
        Entorno e;
        e.servicio.permitirPersistentes();
        e.contexto.ajustes.conexiones = conexiones;
        e.servicio.fallar(lenta, {.demora = 6s});
        const fs::path fotos = e.historico() / "archivos" / "fotos";
        pruebas::escribir(fotos / "1004-alumno.jpg", "la foto de antes");
        Corrida c(e);
        std::jthread detener([&] {
            if (pruebas::recibida(e.servicio, lenta)) e.parada.request_stop();
        });
        const auto inicio = std::chrono::steady_clock::now();
        const Recuento cuenta = c.correr();
        // A guard, not a measure: the photo would have come after the service's delay.
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, 5s);

        EXPECT_TRUE(cuenta.cancelada);
        EXPECT_TRUE(cuenta.fallos.empty()) << cuenta.fallos.front().que << ": " << cuenta.fallos.front().motivo;
        EXPECT_EQ(e.seguimiento.mensajes, std::vector<std::string>{mensajeCancelada(kDescargaCancelada, cuenta)});
        EXPECT_TRUE(e.seguimiento.mensajes.front().starts_with(std::string(kDescargaCancelada) + "\nSe guardaron " +
                                                               std::to_string(cuenta.elementos) + " elementos"));
        ASSERT_EQ(e.seguimiento.terminadas.size(), 1u);
        EXPECT_TRUE(e.seguimiento.terminadas[0].cancelada);
        ASSERT_FALSE(e.seguimiento.etapas.empty());
        EXPECT_EQ(e.seguimiento.etapas.back().numero, etapas::kFotos);

        EXPECT_EQ(pruebas::leer(fotos / "1004-alumno.jpg"), "la foto de antes");
        for (const char* pagina : {"index.html", "archivos/salones/101.html", "archivos/infoFinal/1001.html",
                                   "archivos/matriculas/1008.html"})
            EXPECT_TRUE(fs::exists(e.historico() / pagina)) << pagina;
        EXPECT_FALSE(fs::exists(e.historico() / "archivos" / "images" / "labels"));
        EXPECT_EQ(archivos::limpiarTemporales(e.temporal.ruta()), 0);

        auto leido = leerRegistro(e.historico());
        ASSERT_TRUE(leido && leido.valor());
        const RegistroDescarga& r = *leido.valor();
        EXPECT_TRUE(r.cancelada);
        EXPECT_EQ(r.elementos, cuenta.elementos);
        const std::set<std::string> guardados(r.guardados.begin(), r.guardados.end());
        for (const auto& g : guardados) EXPECT_TRUE(fs::exists(e.historico() / rutaDesdeUtf8(g))) << g;
        EXPECT_TRUE(guardados.contains("archivos/matriculas/1008.html"));
        EXPECT_FALSE(guardados.contains("archivos/fotos/1004-alumno.jpg"));
        EXPECT_TRUE(r.fallidos.empty());
        if (conexiones == 1) {
            for (const char* foto : {"1001-alumno.jpg", "1002-alumno.jpg"}) {
                EXPECT_TRUE(pruebas::leer(fotos / foto).starts_with("\xFF\xD8")) << foto;
                EXPECT_TRUE(guardados.contains(std::string("archivos/fotos/") + foto)) << foto;
            }
            EXPECT_EQ(e.peticiones().back(), lenta);
        }

        auto cerrojo = archivos::Cerrojo::tomar(e.historico());
        ASSERT_TRUE(cerrojo);
        EXPECT_TRUE(cerrojo->primero());
    }
}

// A run's record as two runs of the same historic compare: without when it ran, the cache-buster's
// values or the files' times.
std::vector<std::string> registroComparable(const fs::path& historico) {
    std::vector<std::string> lineas;
    std::istringstream texto(pruebas::leer(historico / ".orvendal" / "registro.txt"));
    for (std::string linea; std::getline(texto, linea);) {
        if (linea.starts_with("cuando=")) continue;
        if (linea.starts_with("archivo=")) {
            // sha256, size, time, path: the time goes.
            auto tercero = linea.find('\t', linea.find('\t') + 1);
            linea.erase(tercero, linea.find('\t', tercero + 1) - tercero);
        }
        lineas.push_back(pruebas::sinAzar(linea));
    }
    return lineas;
}

// Kept-alive connections, items at once: the same historic as one connection a request, file for
// file and byte for byte, the same record, the same failures in the same order, the same earlier
// versions kept; never more connections open than asked, and none closed by request.
TEST(Descarga, ManyConnectionsBuildTheHistoricOneConnectionBuilds) {
    struct Caso {
        const char* nombre;
        prueba::Escuela escuela;
        std::vector<std::pair<std::string, prueba::Falla>> fallas;
        std::size_t fallidos;
    };
    const Caso casos[] = {
        {"muestra", prueba::escuelaMuestra(), {}, 0},
        {"generada", prueba::escuelaGrande(150, 6, 12), {}, 0},
        {"con fallas",
         prueba::escuelaMuestra(),
         {{"/salones/57/2010/infoFinal/1005/quorvexo/", {.estado = 500}},
          {"/alumnos/57/2010/hojaMatricula/1007/quorvexo/", {.vacio = true}},
          {"/notas/57/2010/consolidado/102/4/quorvexo/", {.cortar = true}},
          {"/images/bg.gif", {.cortar = true}},
          {"/jup/images/57/1004-alumno.jpg", {.estado = 500}},
          {"/imgTXT.php", {.vacio = true}}},
         22},  // five items, and every label
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Entorno e(c.escuela);
        e.servicio.permitirPersistentes();
        const fs::path previo = e.temporal.ruta() / "previo";
        e.contexto.ajustes.archivo = previo;
        ASSERT_TRUE(pruebas::descargarTodo(e).fallos.empty());
        for (const auto& [ruta, falla] : c.fallas) e.servicio.fallar(ruta, falla);
        std::map<int, Recuento> cuentas;
        std::map<int, fs::path> raices;
        for (int conexiones : {1, 4}) {
            raices[conexiones] = e.temporal.ruta() / ("con-" + std::to_string(conexiones));
            fs::copy(previo, raices[conexiones], fs::copy_options::recursive);
            e.contexto.ajustes.archivo = raices[conexiones];
            e.contexto.ajustes.conexiones = conexiones;
            e.servicio.limpiarRegistro();
            cuentas[conexiones] = pruebas::descargarTodo(e);
            const auto registro = e.servicio.registro();
            EXPECT_LE(prueba::conexionesALaVez(registro), conexiones);
            const auto cierran = std::count_if(registro.begin(), registro.end(), [](const prueba::Peticion& p) {
                return std::find(p.cabeceras.begin(), p.cabeceras.end(),
                                 std::pair<std::string, std::string>{"Connection", "close"}) != p.cabeceras.end();
            });
            EXPECT_EQ(cierran == 0, conexiones > 1) << cierran;
        }
        const fs::path historico = "57-2026";
        EXPECT_EQ(diferencias(pruebas::contenido(raices[4]), pruebas::contenido(raices[1])),
                  std::vector<std::string>{});
        EXPECT_TRUE(pruebas::contenido(raices[4]) == pruebas::contenido(raices[1]));
        // What failed kept its earlier version: the service being the same, the historic is the earlier one.
        EXPECT_EQ(diferencias(pruebas::contenido(raices[1]), pruebas::contenido(previo)), std::vector<std::string>{});
        EXPECT_EQ(registroComparable(raices[4] / historico), registroComparable(raices[1] / historico));
        EXPECT_EQ(cuentas[4].elementos, cuentas[1].elementos);
        ASSERT_EQ(cuentas[4].fallos.size(), cuentas[1].fallos.size());
        EXPECT_EQ(cuentas[1].fallos.size(), c.fallidos);
        for (std::size_t i = 0; i < cuentas[1].fallos.size(); ++i) {
            EXPECT_EQ(pruebas::sinAzar(cuentas[4].fallos[i].que), pruebas::sinAzar(cuentas[1].fallos[i].que));
            EXPECT_EQ(cuentas[4].fallos[i].motivo, cuentas[1].fallos[i].motivo);
        }
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace orvendal

// Opens stored pages of a historic in headless Chromium from file://, with the service stopped,
// and checks that what they reference is found inside the historic.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"
#include "descarga/Descarga.h"
#include "descarga/Etapa.h"
#include "impresion/TrabajoImpresion.h"
#include "plataforma/Escritorio.h"
#include "servicio/Alumnos.h"
#include "servicio/Materias.h"
#include "servicio/Salones.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

// Loads each page in a frame once its scripts and timers have run, then lists every image (loaded
// or not) and script it references, and the school's data the page shows.
const char* kRevisor = R"(<!DOCTYPE html><html><body><pre id="r"></pre><script>
var paginas = PAGINAS, salida = [];
function revisar(i) {
  if (i == paginas.length) { document.getElementById('r').textContent = salida.join('\n') + '\nFIN'; return; }
  var f = document.createElement('iframe');
  f.onload = function() { setTimeout(function() {
    var d = f.contentDocument, w = f.contentWindow;
    salida.push('PAGINA ' + paginas[i]);
    for (var k = 0; k < d.images.length; k++) {
      var im = d.images[k];
      salida.push((im.complete && im.naturalWidth > 0 ? 'IMG_OK ' : 'IMG_FALLA ') + im.src);
    }
    for (var k = 0; k < d.scripts.length; k++) if (d.scripts[k].src) salida.push('SCRIPT ' + d.scripts[k].src);
    salida.push('LIBRERIA ' + typeof w.$);
    var r = d.getElementById('cfgRECTOR'), t = d.getElementById('cfgTELEFONO');
    salida.push('RECTOR ' + (r ? r.innerHTML : '-') + ' TELEFONO ' + (t ? t.innerHTML : '-'));
    revisar(i + 1);
  }, 500); };
  f.src = paginas[i];
  document.body.appendChild(f);
}
revisar(0);
</script></body></html>)";

TEST(Navegador, StoredPagesOpenOfflineWithTheirImagesScriptsAndSchoolData) {
    auto navegador = buscarNavegador();
    ASSERT_TRUE(navegador) << "no chromium-headless-shell or chromium on PATH (scripts/pruebas.sh installs it)";
    fs::path historico;
    pruebas::DirectorioTemporal temporal;
    {
        Entorno e;
        e.contexto.ajustes.archivo = temporal.ruta() / "Orvendal";
        e.sesion();
        Salones salones;
        salones.cargar("\r\n101,Primero A\xAE\r\n102,Primero B\xAE");
        Alumnos alumnos;
        Materias materias;
        ASSERT_TRUE(descargarHistorico(e.tarea, salones, alumnos, materias)->fallos.empty());
        historico = e.historico();
    }  // the service stops here

    const std::vector<fs::path> paginas = {historico / "index.html",
                                           historico / "archivos/salones/101.html",
                                           historico / "archivos/consolidadoN/101.html",
                                           historico / "archivos/infoFinal/1001.html",
                                           historico / "archivos/matriculas/1001.html",
                                           historico / "archivos/matriculas/1003.html"};
    std::string lista = "[";
    for (const auto& p : paginas) lista.append("'").append(direccionArchivo(p)).append("',");
    lista += "]";
    std::string revisor = kRevisor;
    revisor.replace(revisor.find("PAGINAS"), 7, lista);
    pruebas::escribir(temporal.ruta() / "revisor.html", revisor);

    std::vector<std::string> argv = {*navegador,
                                     "--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--disable-extensions",
                                     "--allow-file-access-from-files",
                                     "--virtual-time-budget=20000",
                                     "--user-data-dir=" + (temporal.ruta() / "perfil").string(),
                                     "--dump-dom",
                                     direccionArchivo(temporal.ruta() / "revisor.html")};
    if (::geteuid() == 0) argv.insert(argv.begin() + 2, "--no-sandbox");
    std::string dom = pruebas::ejecutar(argv).salida;
    ASSERT_NE(dom.find("\nFIN"), std::string::npos) << dom;

    const std::string dentro = direccionArchivo(historico) + "/";
    std::istringstream lineas(dom.substr(dom.find("PAGINA")));
    std::string linea, pagina;
    int imagenes = 0;
    while (std::getline(lineas, linea) && linea != "FIN") {
        if (linea.starts_with("PAGINA ")) pagina = linea.substr(7);
        if (linea.starts_with("IMG_FALLA ")) ADD_FAILURE() << pagina << ": image not found: " << linea.substr(10);
        if (linea.starts_with("IMG_OK ")) {
            ++imagenes;
            EXPECT_TRUE(linea.substr(7).starts_with(dentro)) << pagina << ": " << linea;
        }
        if (linea.starts_with("SCRIPT ")) {
            EXPECT_TRUE(linea.substr(7).starts_with(dentro)) << pagina << ": " << linea;
            EXPECT_TRUE(fs::exists(historico / linea.substr(7 + dentro.size()))) << linea;
        }
    }
    EXPECT_GE(imagenes, 15);  // logos, stamps, labels, photos and the default picture
    // The final report's script block ran: the values of configuracion.txt are on the page.
    auto informe = dom.find("PAGINA " + direccionArchivo(historico / "archivos/infoFinal/1001.html"));
    ASSERT_NE(informe, std::string::npos);
    std::string resto = dom.substr(informe, dom.find("PAGINA", informe + 7) - informe);
    EXPECT_NE(resto.find("LIBRERIA function"), std::string::npos) << resto;
    EXPECT_NE(resto.find("RECTOR Marta Luc\u00eda Rojas TELEFONO 6012345"), std::string::npos) << resto;
}

}  // namespace
}  // namespace orvendal

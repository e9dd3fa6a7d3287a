/*
 * Checks how a stored page is turned into a PDF while the browser is kept inside the archive. The
 * first test maps addresses to files below a root and back, refusing anything that leads
 * elsewhere. The second runs renderizarPdf with a shell script in the browser's place, then reads
 * the environment and arguments the script wrote down.
 */
#include "printing/TrabajoImpresion.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/Entorno.h"
#include "support/Variable.h"

namespace orvendal {
namespace {

using pruebas::Variable;

// An executable script at `ruta`.
void guion(const fs::path& ruta, const std::string& cuerpo) {
    // The script is started as a program, so it needs both the interpreter line and the execute
    // permission.
    pruebas::escribir(ruta, "#!/bin/sh\n" + cuerpo);
    fs::permissions(ruta, fs::perms::owner_all);
}

TEST(TrabajoImpresion, RequestsAreAnsweredOnlyFromFilesBelowTheRoot) {
    const fs::path raiz = "/archivo";
    const std::string o(kOrigenPaginas);
    struct Caso {
        std::string url;
        std::optional<fs::path> archivo;
    };
    // The query and the fragment are dropped and percent escapes decoded before the path is
    // judged, so %2E%2E counts as a step up just like a plain "..". The entry o + ".evil.example"
    // begins with the right origin but names another host, so the origin has to end where the path
    // starts. A bare "/" names no file, and %00 is refused because a NUL would cut the name short
    // in system calls.
    for (const Caso& c : {
             Caso{o + "/57-2026/archivos/boletines/P1/1001.html", raiz / "57-2026/archivos/boletines/P1/1001.html"},
             Caso{o + "/57-2026/configuracion.txt?azar=1#x", raiz / "57-2026/configuracion.txt"},
             Caso{o + "/57-2026/archivos/infoFinal/1001%20Ana%20P%C3%A9rez.html",
                  raiz / "57-2026/archivos/infoFinal/1001 Ana P\u00e9rez.html"},
             Caso{o + "/a/%2E%2E/%2E%2E/%2E%2E/etc/passwd", std::nullopt},
             Caso{o + "/", std::nullopt},
             Caso{o + "/a/b/../../../etc/passwd", std::nullopt},
             Caso{o + ".evil.example/etc/passwd", std::nullopt},
             Caso{"https://historico.invalid.evil.example/x", std::nullopt},
             Caso{"file:///etc/passwd", std::nullopt},
             Caso{"http://127.0.0.1:8080/robar?d=1", std::nullopt},
             Caso{"data:text/html,hola", std::nullopt},
             Caso{o + "/x%00.html", std::nullopt},
         })
        EXPECT_EQ(archivoPedido(raiz, c.url), c.archivo) << c.url;

    // The opposite direction: a stored file gets its address, with the space encoded as %20, and a
    // file outside the root gets none.
    EXPECT_EQ(direccionPagina(raiz, raiz / "57-2026/archivos/pazysalvos/1001 Ana.html"),
              o + "/57-2026/archivos/pazysalvos/1001%20Ana.html");
    EXPECT_EQ(direccionPagina(raiz, "/otra/57-2026/index.html"), std::nullopt);
    EXPECT_EQ(direccionPagina(raiz, raiz / "../etc/passwd"), std::nullopt);
}

TEST(TrabajoImpresion, TheBrowserGetsNoPasswordNoFileAccessAndNoNetwork) {
    pruebas::DirectorioTemporal t;
    // A browser that leaves its environment and its arguments, and goes.
    guion(t.ruta() / "navegador", "env > '" + (t.ruta() / "navegador.env").string() + "'\nprintf '%s\\n' \"$@\" > '" +
                                      (t.ruta() / "navegador.args").string() + "'\n");
    const fs::path pagina = t.ruta() / "1001.html";
    pruebas::escribir(pagina, "<html>boletin</html>");

    Variable navegador("ORVENDAL_NAVEGADOR", (t.ruta() / "navegador").string());
    Variable clave("ORVENDAL_CLAVE", "S\u00e9cr\u00e9to #1");
    Variable otra("ORVENDAL_PRUEBA_OTRA", "sigue");
    // The script exits without ever answering as a browser, so the call has to fail with a reason
    // and leave no PDF behind.
    auto hecho = renderizarPdf(pagina, t.ruta() / "1001.pdf", {.raiz = t.ruta()});
    ASSERT_FALSE(hecho.ok());
    EXPECT_NE(hecho.error().motivo.find("el navegador se cerro antes de tiempo"), std::string::npos)
        << hecho.error().motivo;
    EXPECT_FALSE(fs::exists(t.ruta() / "1001.pdf"));

    const std::string entorno = pruebas::leer(t.ruta() / "navegador.env");
    // An unrelated variable still arrives, which shows that the password is taken out of the
    // environment rather than the environment being emptied.
    EXPECT_NE(entorno.find("ORVENDAL_PRUEBA_OTRA=sigue\n"), std::string::npos) << entorno;
    EXPECT_EQ(entorno.find("ORVENDAL_CLAVE"), std::string::npos) << entorno;
    // Looks for the value as well as the name, in case it travelled under another variable.
    EXPECT_EQ(entorno.find("S\u00e9cr\u00e9to"), std::string::npos) << entorno;
    const std::string argumentos = pruebas::leer(t.ruta() / "navegador.args");
    EXPECT_EQ(argumentos.find("allow-file-access"), std::string::npos) << argumentos;
    EXPECT_EQ(argumentos.find("file://"), std::string::npos) << argumentos;
    // The script prints one argument per line, so the leading line break ties the match to the
    // start of an argument.
    EXPECT_NE(argumentos.find("\n--proxy-server=127.0.0.1:"), std::string::npos) << argumentos;
    // Chromium normally skips the proxy for loopback addresses; this rule cancels that exception,
    // so requests to the local machine go through the proxy too.
    EXPECT_NE(argumentos.find("\n--proxy-bypass-list=<-loopback>\n"), std::string::npos) << argumentos;
    EXPECT_NE(argumentos.find("\n--remote-debugging-pipe\n"), std::string::npos) << argumentos;
    // Its profile was a folder of its own, gone with the job.
    auto perfil = argumentos.find("--user-data-dir=");
    ASSERT_NE(perfil, std::string::npos);
    // 16 is the length of "--user-data-dir=", so the text from there to the end of the line is the
    // profile's path.
    const std::string carpeta = argumentos.substr(perfil + 16, argumentos.find('\n', perfil) - perfil - 16);
    EXPECT_FALSE(fs::exists(carpeta)) << carpeta;
}

}  // namespace
}  // namespace orvendal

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
    pruebas::escribir(ruta, "#!/bin/sh\n" + cuerpo);
    fs::permissions(ruta, fs::perms::owner_all);
}

TEST(TrabajoImpresion, TheBrowserAndLpGetNoPassword) {
    pruebas::DirectorioTemporal t;
    const fs::path programas = t.ruta() / "programas";
    fs::create_directories(programas);
    // A browser that writes the PDF it is asked for, and an lp that takes it; each leaves its environment.
    guion(programas / "navegador",
          "for a in \"$@\"; do case \"$a\" in --print-to-pdf=*) printf '%%PDF-1.4\\n' > "
          "\"${a#--print-to-pdf=}\";; esac; done\nenv > '" +
              (t.ruta() / "navegador.env").string() + "'\n");
    guion(programas / "lp", "env > '" + (t.ruta() / "lp.env").string() + "'\n");
    const fs::path pagina = t.ruta() / "1001.html";
    pruebas::escribir(pagina, "<html>boletin</html>");

    const char* path = ::getenv("PATH");
    Variable camino("PATH", programas.string() + ":" + (path ? path : "/usr/bin:/bin"));
    Variable navegador("ORVENDAL_NAVEGADOR", (programas / "navegador").string());
    Variable clave("ORVENDAL_CLAVE", "S\u00e9cr\u00e9to #1");
    Variable otra("ORVENDAL_PRUEBA_OTRA", "sigue");
    auto impreso = imprimirPagina(pagina);
    ASSERT_TRUE(impreso.ok()) << impreso.error().motivo;

    for (const char* programa : {"navegador.env", "lp.env"}) {
        const std::string entorno = pruebas::leer(t.ruta() / programa);
        EXPECT_NE(entorno.find("ORVENDAL_PRUEBA_OTRA=sigue\n"), std::string::npos) << programa << ": " << entorno;
        EXPECT_EQ(entorno.find("ORVENDAL_CLAVE"), std::string::npos) << programa << ": " << entorno;
        EXPECT_EQ(entorno.find("S\u00e9cr\u00e9to"), std::string::npos) << programa << ": " << entorno;
    }
}

}  // namespace
}  // namespace orvendal

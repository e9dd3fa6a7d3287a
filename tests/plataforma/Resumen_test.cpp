#include "plataforma/Resumen.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"

namespace orvendal {
namespace {

// The FIPS 180-2 examples, and a text that spans many of the file reader's blocks.
TEST(Resumen, Sha256OfKnownTextsWholeInPiecesAndFromAFile) {
    struct Caso {
        std::string texto;
        const char* sha256;
    };
    const Caso casos[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    pruebas::DirectorioTemporal t;
    for (const Caso& c : casos) {
        EXPECT_EQ(resumen::sha256(c.texto), c.sha256) << c.texto.size();
        resumen::Sha256 piezas;
        for (std::size_t i = 0; i < c.texto.size(); i += 7777)
            piezas.agregar(std::string_view(c.texto).substr(i, 7777));
        EXPECT_EQ(piezas.hex(), c.sha256) << c.texto.size();
        pruebas::escribir(t.ruta() / "f", c.texto);
        auto archivo = resumen::sha256Archivo(t.ruta() / "f");
        ASSERT_TRUE(archivo.ok());
        EXPECT_EQ(archivo->sha256, c.sha256);
        EXPECT_EQ(archivo->tamano, c.texto.size());
        // Held in its bytes and given back as the same text.
        EXPECT_EQ(resumen::hexDeDigesto(resumen::digestoDeHex(c.sha256)), c.sha256);
    }
    EXPECT_FALSE(resumen::sha256Archivo(t.ruta() / "no-existe").ok());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace orvendal

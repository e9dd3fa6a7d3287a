/*
 * Pins down the URL helpers: two encoders of different strictness, a percent decoder, and the
 * check that an origin must pass. All of them work on raw bytes, so a Windows-1252 ñ becomes %F1
 * and not a UTF-8 pair. Each test compares fixed inputs with exact outputs and shares no state
 * with the others.
 */
#include "plataforma/Url.h"

#include <gtest/gtest.h>

namespace orvendal::url {
namespace {

TEST(Url, LoginValuesKeepOnlyUnreservedBytes) {
    EXPECT_EQ(codificarComponente("Abc-09._~"), "Abc-09._~");
    EXPECT_EQ(codificarComponente("a b&c=d%e+f"), "a%20b%26c%3Dd%25e%2Bf");
    // The literal is split because a hex escape takes every hex digit that follows, so the "a"
    // would otherwise join \xF1.
    EXPECT_EQ(codificarComponente("Se\xF1"
                                  "al"),
              "Se%F1al");
    EXPECT_EQ(codificarComponente("/?#"), "%2F%3F%23");
}

TEST(Url, SendingEncodesOnlyWhatCannotStandInAUrl) {
    EXPECT_EQ(codificarParaEnvio("http://h/imgTXT.php?txt=CIENCIAS NATURALES"),
              "http://h/imgTXT.php?txt=CIENCIAS%20NATURALES");
    // An escape already present stays as it is: %20 must not turn into %2520.
    EXPECT_EQ(codificarParaEnvio("http://h/a?f=http://h/x.jpg&b=%20"), "http://h/a?f=http://h/x.jpg&b=%20");
    EXPECT_EQ(codificarParaEnvio("/a\xF1\r\n\x7F"), "/a%F1%0D%0A%7F");
    EXPECT_EQ(codificarParaEnvio("/a//b/../c"), "/a//b/../c");
}

TEST(Url, PercentDecodingTakesOnlyTwoHexDigits) {
    struct Caso {
        const char* texto;
        std::string decodificado;
    };
    // In the last case the first % is followed by "%4", which is not a hex pair, so it is kept
    // alone and decoding resumes at %41, giving "%A".
    const Caso casos[] = {
        {"CIENCIAS%20NATURALES", "CIENCIAS NATURALES"},
        {"Se%F1al%2fx%2F",
         "Se\xF1"
         "al/x/"},
        {"a+b", "a+b"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%zz%41", "%zzA"},
        {"%00", std::string(1, '\0')},
        {"%%41", "%A"},
    };
    for (const Caso& c : casos) EXPECT_EQ(decodificarPorciento(c.texto), c.decodificado) << c.texto;
}

TEST(Url, OriginMustBeHttpsOrLoopbackHttp) {
    struct Caso {
        const char* origen;
        const char* aceptado;  // the origin given back; null when refused
    };
    // The host is judged whole: 127.0.0.1.evil.com starts like a loopback address and is still
    // refused over http. Trailing slashes are dropped, but a path or user data is refused.
    for (const Caso& c :
         {Caso{"https://colegios.example.org", "https://colegios.example.org"},
          Caso{"https://h:8443", "https://h:8443"}, Caso{"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
          Caso{"http://localhost:1", "http://localhost:1"}, Caso{"http://[::1]:9", "http://[::1]:9"},
          Caso{"http://127.1.2.3", "http://127.1.2.3"}, Caso{"http://example.com", nullptr},
          Caso{"http://127.0.0.1.evil.com", nullptr}, Caso{"http://10.0.0.1", nullptr}, Caso{"ftp://h", nullptr},
          Caso{"colegios.org", nullptr}, Caso{"https://", nullptr}, Caso{"https://u:p@h", nullptr},
          Caso{"https://h/ruta", nullptr}, Caso{"https://h/", "https://h"}, Caso{"https://h//", "https://h"}}) {
        auto r = validarOrigen(c.origen);
        if (c.aceptado) {
            ASSERT_TRUE(r.ok()) << c.origen << ": " << r.error().motivo;
            EXPECT_EQ(r.valor(), c.aceptado);
        } else {
            ASSERT_FALSE(r.ok()) << c.origen;
            EXPECT_EQ(r.error().que, c.origen);
            EXPECT_FALSE(r.error().motivo.empty()) << c.origen;
        }
    }
    EXPECT_EQ(sinBarraFinal("https://h//"), "https://h");
}

}  // namespace
}  // namespace orvendal::url

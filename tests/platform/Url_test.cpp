/*
 * Pins three URL helpers with input and output pairs: strict percent-encoding of a single value,
 * lighter encoding of a whole URL before it is sent, and the check on a service origin. The
 * encoders work on bytes, so Latin-1 \xF1 becomes %F1.
 */
#include "platform/Url.h"

#include <gtest/gtest.h>

namespace orvendal::url {
namespace {

TEST(Url, LoginValuesKeepOnlyUnreservedBytes) {
    EXPECT_EQ(codificarComponente("Abc-09._~"), "Abc-09._~");
    EXPECT_EQ(codificarComponente("a b&c=d%e+f"), "a%20b%26c%3Dd%25e%2Bf");
    EXPECT_EQ(codificarComponente("Se\xF1"
                                  "al"),
              "Se%F1al");
    EXPECT_EQ(codificarComponente("/?#"), "%2F%3F%23");
}

TEST(Url, SendingEncodesOnlyWhatCannotStandInAUrl) {
    EXPECT_EQ(codificarParaEnvio("http://h/imgTXT.php?txt=CIENCIAS NATURALES"),
              "http://h/imgTXT.php?txt=CIENCIAS%20NATURALES");
    // An existing %20 stays as it is; encoding its percent sign again would give %2520 and change
    // the value.
    EXPECT_EQ(codificarParaEnvio("http://h/a?f=http://h/x.jpg&b=%20"), "http://h/a?f=http://h/x.jpg&b=%20");
    EXPECT_EQ(codificarParaEnvio("/a\xF1\r\n\x7F"), "/a%F1%0D%0A%7F");
    EXPECT_EQ(codificarParaEnvio("/a//b/../c"), "/a//b/../c");
}

TEST(Url, OriginMustBeHttpsOrLoopbackHttp) {
    struct Caso {
        const char* origen;
        bool aceptado;
    };
    // 127.0.0.1.evil.com starts like a loopback address but is an ordinary host name, so comparing
    // prefixes is not enough.
    for (const Caso& c :
         {Caso{"https://colegios.example.org", true}, Caso{"https://h:8443", true}, Caso{"http://127.0.0.1:8080", true},
          Caso{"http://localhost:1", true}, Caso{"http://[::1]:9", true}, Caso{"http://127.1.2.3", true},
          Caso{"http://example.com", false}, Caso{"http://127.0.0.1.evil.com", false}, Caso{"http://10.0.0.1", false},
          Caso{"ftp://h", false}, Caso{"colegios.org", false}, Caso{"https://", false}, Caso{"https://u:p@h", false},
          Caso{"https://h/ruta", false}, Caso{"https://h/", true}}) {
        // The function returns the reason for a refusal, so an empty result means accepted.
        EXPECT_EQ(!rechazoDeOrigen(c.origen).has_value(), c.aceptado) << c.origen;
    }
    EXPECT_EQ(sinBarraFinal("https://h//"), "https://h");
}

}  // namespace
}  // namespace orvendal::url

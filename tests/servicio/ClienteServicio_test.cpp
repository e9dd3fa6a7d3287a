#include "servicio/ClienteServicio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <stop_token>
#include <thread>

#include "apoyo/Entorno.h"
#include "plataforma/Azar.h"
#include "plataforma/Transporte.h"
#include "servicio/Contexto.h"
#include "servicio/Seguimiento.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

TEST(Consultar, AttemptsDependOnTheReply) {
    struct Caso {
        const char* nombre;
        prueba::Falla falla;
        int intentos;
        std::string texto;
    };
    const Caso casos[] = {
        {"corta", {.estado = 200, .cuerpo = "abc"}, 4, "abc"},
        {"siete", {.estado = 200, .cuerpo = "1234567"}, 4, "1234567"},
        {"ocho", {.estado = 200, .cuerpo = "12345678"}, 1, "12345678"},
        {"SI", {.estado = 200, .cuerpo = "SI"}, 1, "SI"},
        {"NO", {.estado = 200, .cuerpo = "NO"}, 1, "NO"},
        {"si", {.estado = 200, .cuerpo = "si"}, 4, "si"},
        {"ERROR", {.estado = 200, .cuerpo = "ERROR"}, 4, "ERROR"},
        {"vacia", {.estado = 200, .vacio = true}, 4, ""},
        {"corta y luego buena", {.estado = 200, .cortas = 2}, 3, ""},
        // A failed status is asked again whatever its body.
        {"pagina de error", {.estado = 500, .cuerpo = "<html><body>Error 500 interno</body></html>"}, 4, ""},
        {"503 que dice NO", {.estado = 503, .cuerpo = "NO"}, 4, "NO"},
        {"404", {.estado = 404, .cuerpo = "No encontrado, pagina larga"}, 4, ""},
        {"corte a medias", {.estado = 200, .cortar = true, .cuerpo = "una respuesta bastante larga"}, 4, ""},
    };
    for (const Caso& c : casos) {
        Entorno e;
        e.servicio.fallar("/q", c.falla);
        ClienteServicio cliente(e.contexto);
        Respuesta r = cliente.consultar(e.servicio.origen() + "/q", "a=1", true);
        EXPECT_EQ(r.intentos, c.intentos) << c.nombre;
        EXPECT_EQ(e.servicio.registro().size(), static_cast<std::size_t>(c.intentos)) << c.nombre;
        if (!c.texto.empty() || c.falla.vacio) {
            EXPECT_EQ(r.texto, c.texto) << c.nombre;
        }
    }
// GCC 12 at -O3 takes the strings of the table above, destroyed here, for uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

TEST(Consultar, UnreachableServiceCostsFourAttemptsAndFails) {
    Entorno e;
    ClienteServicio cliente(e.contexto);
    Respuesta r = cliente.consultar("http://127.0.0.1:1/querys/quorvexo/login.php", "user=a", true);
    EXPECT_EQ(r.intentos, 4);
    EXPECT_EQ(r.texto, "");
    ASSERT_TRUE(r.fallo.has_value());
    EXPECT_EQ(r.fallo->que, r.direccion);
    EXPECT_FALSE(r.fallo->motivo.empty());
    EXPECT_EQ(r.fallidos, 4);
    EXPECT_TRUE(r.todosFallaron());
    EXPECT_FALSE(r.resultado().ok());
}

TEST(Consultar, ErrorPageIsReturnedButMarkedFailed) {
    Entorno e;
    e.servicio.fallar("/q", {.estado = 500, .cuerpo = "Error interno del servicio"});
    ClienteServicio cliente(e.contexto);
    Respuesta r = cliente.consultar(e.servicio.origen() + "/q", "", true);
    EXPECT_EQ(r.intentos, 4);
    EXPECT_EQ(r.texto, "Error interno del servicio");
    ASSERT_TRUE(r.fallo.has_value());
    EXPECT_EQ(r.fallo->motivo, "estado HTTP 500");
    EXPECT_EQ(r.fallidos, 4);
    EXPECT_TRUE(r.todosFallaron());
}

TEST(Consultar, AListBeyondItsCapFailsWhereAPageOfThatSizeDoesNot) {
    Entorno e;
    std::string lista;
    while (lista.size() <= kMaximoLista) lista += "900001,Alumno de prueba con nombre largo\xAE";
    e.servicio.fallar("/q", {.estado = 200, .cuerpo = lista});
    ClienteServicio cliente(e.contexto);
    Respuesta r = cliente.consultarLista(e.servicio.origen() + "/q", "idcolegio=57");
    ASSERT_TRUE(r.fallo);
    EXPECT_NE(r.fallo->motivo.find("grande"), std::string::npos) << r.fallo->motivo;
    EXPECT_EQ(r.intentos, 4);
    Respuesta pagina = cliente.consultar(e.servicio.origen() + "/q", "", true);
    EXPECT_FALSE(pagina.fallo);
    EXPECT_EQ(pagina.texto.size(), lista.size());
}

TEST(Consultar, AddressForms) {
    EXPECT_EQ(ClienteServicio::direccion("U", "", true, 1234), "U?azar=1234&");
    EXPECT_EQ(ClienteServicio::direccion("U", "idcolegio=5", true, 1000000), "U?azar=1000000&idcolegio=5");
    EXPECT_EQ(ClienteServicio::direccion("U", "ab", false, 1234), "U");
    EXPECT_EQ(ClienteServicio::direccion("U", "a", false, 1234), "U");
    EXPECT_EQ(ClienteServicio::direccion("U", "abc", false, 1234), "U?abc");

    Entorno e;
    ClienteServicio cliente(e.contexto);
    cliente.consultar(e.servicio.origen() + "/querys/quorvexo/salones.php", "idcolegio=57&tipo=matrix", true);
    cliente.consultar(e.servicio.origen() + "/salones/57/2010/boletin/1001/3/quorvexo/4567", "", false);
    auto log = e.servicio.registro();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(std::regex_match(
        log[0].objetivo, std::regex(R"(/querys/quorvexo/salones\.php\?azar=[1-9][0-9]{3,6}&idcolegio=57&tipo=matrix)")))
        << log[0].objetivo;
    EXPECT_EQ(log[1].objetivo, "/salones/57/2010/boletin/1001/3/quorvexo/4567");
    auto valor = [&](const char* h) {
        for (const auto& [k, v] : log[0].cabeceras)
            if (k == h) return v;
        return std::string("(falta)");
    };
    EXPECT_EQ(valor("Content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(valor("Content-length"), "0");
    EXPECT_EQ(valor("Connection"), "close");
}

TEST(Consultar, ReplyBytesAreKeptAsTheyCame) {
    Entorno e;
    e.servicio.fallar("/q", {.cuerpo = " 12,5A\xAE\r\nni\xC3\xB1o \xAE "});
    ClienteServicio cliente(e.contexto);
    Respuesta r = cliente.consultar(e.servicio.origen() + "/q", "", true);
    EXPECT_EQ(r.texto, " 12,5A\xAE\r\nni\xC3\xB1o \xAE ");
    EXPECT_EQ(r.texto.size(), 17u);  // the UTF-8 "ñ" stays two characters
}

TEST(Consultar, CacheBusterStaysInRange) {
    for (double r : {0.0, 0.5, 0.9999999999}) {
        long n = azar::numeroAzar(r);
        EXPECT_GE(n, 1000);
        EXPECT_LE(n, 1000000);
    }
    EXPECT_EQ(azar::numeroAzar(0.0), 1000000);
    EXPECT_EQ(azar::numeroAzar(0.9999999999), 1000);
}

Ajustes sinPausa() {
    Ajustes a;
    a.origenServicio = "http://127.0.0.1:9";
    a.pausaMs = 0;
    return a;
}

// Asked to stop from another thread, a request whose reply is stalled is abandoned at once,
// failed as cancelled, and asked no more: neither again, nor any request after it.
TEST(Consultar, AStopAbandonsAStalledRequestAndAsksNothingMore) {
    using namespace std::chrono_literals;
    Entorno e;
    e.servicio.fallar("/q", {.estado = 200, .demora = 6s, .cuerpo = "una respuesta que llega tarde"});
    std::stop_source parada;
    ClienteServicio cliente(e.contexto, parada.get_token());
    std::jthread detener([&] {
        if (pruebas::recibidas(e.servicio, 1)) parada.request_stop();
    });
    const auto inicio = std::chrono::steady_clock::now();
    Respuesta r = cliente.consultar(e.servicio.origen() + "/q", "a=1", true);
    // A guard, not a measure: the reply would have come after the service's delay.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 5s);
    ASSERT_TRUE(r.fallo);
    EXPECT_EQ(r.fallo->motivo, kTransferenciaCancelada);
    EXPECT_EQ(r.intentos, 1);
    EXPECT_TRUE(cliente.cancelado());
    Respuesta despues = cliente.consultar(e.servicio.origen() + "/querys/quorvexo/salones.php", "idcolegio=57", true);
    ASSERT_TRUE(despues.fallo);
    EXPECT_EQ(despues.fallo->motivo, kTransferenciaCancelada);
    EXPECT_FALSE(cliente.descargarArchivo(e.servicio.origen() + "/images/bg.gif", e.temporal.ruta() / "bg.gif"));
    EXPECT_EQ(e.servicio.registro().size(), 1u);
    EXPECT_FALSE(fs::exists(e.temporal.ruta() / "bg.gif"));
}

// The items of one tanda as the tests ask them: pages and files, each by its own path.
struct Pieza {
    const char* nombre;
    std::string ruta;  // asked of the service
    prueba::Falla falla;
    bool archivo;  // downloaded to a file, else asked as a page
};

// What a tanda delivered, item by item, in the order it was delivered.
struct Entregado {
    std::size_t indice;
    int intentos;
    std::string texto;
    std::string motivo;  // empty: no failure
    bool operator==(const Entregado&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Entregado& e) {
    return os << "{" << e.indice << ", " << e.intentos << ", " << e.texto.size() << " bytes, '" << e.motivo << "'}";
}

// Whatever the connections, each item keeps its retry rule, its failure and its reply, items are
// delivered in order, and a failed file keeps its earlier version. Kept-alive connections send no
// "Connection: close".
TEST(Encargar, ManyConnectionsKeepEachItemsRulesAndTheOrder) {
    const std::vector<Pieza> piezas = {
        {"pagina", "/p1", {}, false},
        {"corta y luego buena", "/p2", {.estado = 200, .cortas = 2}, false},
        {"siempre corta", "/p3", {.estado = 200, .cuerpo = "abc"}, false},
        {"SI", "/p4", {.estado = 200, .cuerpo = "SI"}, false},
        {"500", "/p5", {.estado = 500, .cuerpo = "Error interno del servicio"}, false},
        {"vacia", "/p6", {.estado = 200, .vacio = true}, false},
        {"corte a medias", "/p7", {.estado = 200, .cortar = true, .cuerpo = "una respuesta bastante larga"}, false},
        {"archivo", "/images/bg.gif", {}, true},
        {"archivo 404", "/images/asc.gif", {.estado = 404}, true},
        {"archivo cortado", "/images/desc.gif", {.cortar = true}, true},
        {"archivo vacio", "/images/promovido.png", {.vacio = true}, true},
        {"pagina lenta", "/p8", {.demora = std::chrono::milliseconds(30), .cuerpo = "una pagina que tarda"}, false},
    };
    std::map<int, std::vector<Entregado>> entregas;
    for (int conexiones : {1, 2, 4, 8}) {
        SCOPED_TRACE(conexiones);
        Entorno e;
        e.servicio.permitirPersistentes();
        e.contexto.ajustes.conexiones = conexiones;
        for (const auto& p : piezas) e.servicio.fallar(p.ruta, p.falla);
        for (const auto& p : piezas)
            if (p.archivo) pruebas::escribir(e.temporal.ruta() / p.nombre, "version anterior");
        ClienteServicio cliente(e.contexto);
        std::vector<std::size_t> empezados;
        Encargos encargos;
        encargos.cuantos = piezas.size();
        encargos.primero = [&](std::size_t i) -> std::optional<Encargo> {
            empezados.push_back(i);
            const Pieza& p = piezas[i];
            if (p.archivo) return Encargo{e.servicio.origen() + p.ruta, {}, false, {}, e.temporal.ruta() / p.nombre};
            return Encargo{e.servicio.origen() + p.ruta, "a=1"};
        };
        encargos.entregar = [&](std::size_t i, std::vector<Respuesta>& hechas) {
            ASSERT_EQ(hechas.size(), 1u);
            const Respuesta& r = hechas.front();
            entregas[conexiones].push_back({i, r.intentos, r.texto, r.fallo ? r.fallo->motivo : ""});
        };
        cliente.encargar(encargos);

        std::vector<std::size_t> enOrden(piezas.size());
        std::iota(enOrden.begin(), enOrden.end(), 0);
        EXPECT_EQ(empezados, enOrden);
        ASSERT_EQ(entregas[conexiones].size(), piezas.size());
        for (std::size_t i = 0; i < piezas.size(); ++i) EXPECT_EQ(entregas[conexiones][i].indice, i);
        for (const auto& p : piezas) {
            if (!p.archivo) continue;
            const std::string ahora = pruebas::leer(e.temporal.ruta() / p.nombre);
            if (p.falla.estado || p.falla.cortar || p.falla.vacio)
                EXPECT_EQ(ahora, "version anterior") << p.nombre;
            else
                EXPECT_TRUE(ahora.starts_with("GIF8")) << p.nombre;
        }
        const auto registro = e.servicio.registro();
        for (const auto& peticion : registro) {
            const bool cierra = std::count(peticion.cabeceras.begin(), peticion.cabeceras.end(),
                                           std::pair<std::string, std::string>{"Connection", "close"}) > 0;
            if (!peticion.objetivo.starts_with("/images/")) {
                EXPECT_EQ(cierra, conexiones == 1) << peticion.objetivo;
            }
        }
        EXPECT_LE(prueba::conexionesALaVez(registro), conexiones);
    }
    for (int conexiones : {2, 4, 8}) EXPECT_EQ(entregas[conexiones], entregas[1]) << conexiones;
    // The table's rules, as one connection shows them.
    EXPECT_EQ(entregas[1][1].intentos, 3);
    EXPECT_EQ(entregas[1][2].intentos, 4);
    EXPECT_EQ(entregas[1][3].texto, "SI");
    EXPECT_EQ(entregas[1][4].motivo, "estado HTTP 500");
    EXPECT_EQ(entregas[1][8].motivo, "estado HTTP 404");
    EXPECT_EQ(entregas[1][10].motivo, "respuesta vacía");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

// With one connection the next item's request goes out before an item is delivered and its reply
// is taken after: the service still gets one request at a time, in order, and the front end hears
// of each item once the one before it is delivered.
TEST(Encargar, WithOneConnectionTheNextRequestTravelsWhileAnItemIsDelivered) {
    Entorno e;
    e.servicio.fallar("/p", {.estado = 200, .cuerpo = "una respuesta cualquiera"});
    ClienteServicio cliente(e.contexto);
    std::vector<std::string> sucesos;
    std::vector<bool> enCamino;
    Encargos encargos;
    encargos.cuantos = 3;
    encargos.empezar = [&](std::size_t i) { sucesos.push_back("empezar " + std::to_string(i)); };
    encargos.primero = [&](std::size_t i) -> std::optional<Encargo> {
        sucesos.push_back("primero " + std::to_string(i));
        return Encargo{e.servicio.origen() + "/p", "i=" + std::to_string(i)};
    };
    encargos.entregar = [&](std::size_t i, std::vector<Respuesta>& hechas) {
        sucesos.push_back("entregar " + std::to_string(i));
        EXPECT_EQ(hechas.front().texto, "una respuesta cualquiera");
        if (i + 1 < encargos.cuantos) enCamino.push_back(pruebas::recibidas(e.servicio, i + 2));
    };
    cliente.encargar(encargos);
    EXPECT_EQ(sucesos, (std::vector<std::string>{"empezar 0", "primero 0", "primero 1", "entregar 0", "empezar 1",
                                                 "primero 2", "entregar 1", "empezar 2", "entregar 2"}));
    EXPECT_EQ(enCamino, (std::vector<bool>{true, true}));
    const auto registro = e.servicio.registro();
    ASSERT_EQ(registro.size(), 3u);
    for (std::size_t i = 0; i < registro.size(); ++i)
        EXPECT_TRUE(registro[i].objetivo.ends_with("&i=" + std::to_string(i)));
    EXPECT_EQ(prueba::conexionesALaVez(registro), 1);
}

// A tanda stopped while an item's reply is stalled never delivers that item. With one connection
// nothing after it is asked or delivered; with more, the items after it whose replies had all come
// are delivered once it has stopped (their files are in place: the record must list them), and
// nothing else.
TEST(Encargar, AStoppedTandaDeliversNoItemAfterTheStop) {
    using namespace std::chrono_literals;
    for (int conexiones : {1, 3}) {
        SCOPED_TRACE(conexiones);
        Entorno e;
        e.servicio.permitirPersistentes();
        e.contexto.ajustes.conexiones = conexiones;
        e.servicio.fallar("/p", {.estado = 200, .cuerpo = "una respuesta cualquiera"});
        e.servicio.fallar("/lenta", {.estado = 200, .demora = 5s, .cuerpo = "una respuesta que llega tarde"});
        std::stop_source parada;
        ClienteServicio cliente(e.contexto, parada.get_token());
        Encargos encargos;
        encargos.cuantos = 6;
        encargos.primero = [&](std::size_t i) -> std::optional<Encargo> {
            return Encargo{e.servicio.origen() + (i == 3 ? "/lenta" : "/p"), "i=" + std::to_string(i)};
        };
        std::vector<std::size_t> entregados;
        std::atomic<int> vistos = 0;
        encargos.entregar = [&](std::size_t i, std::vector<Respuesta>& hechas) {
            ++vistos;
            if (conexiones == 1) {
                EXPECT_FALSE(parada.stop_requested()) << i;
            }
            EXPECT_FALSE(hechas.front().fallo) << i;
            entregados.push_back(i);
        };
        // Stopped once the stalled request is out and the three before it are delivered.
        std::jthread detener([&] {
            if (!pruebas::recibida(e.servicio, "/lenta")) return;
            const auto limite = std::chrono::steady_clock::now() + 10s;
            while (vistos < 3 && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(1ms);
            parada.request_stop();
        });
        const auto inicio = std::chrono::steady_clock::now();
        cliente.encargar(encargos);
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, 4s);  // a guard: the stalled reply was not waited for
        if (conexiones == 1) {
            EXPECT_EQ(entregados, (std::vector<std::size_t>{0, 1, 2}));
            EXPECT_EQ(e.servicio.registro().size(), 4u);
        } else {
            // Which of 4 and 5 had their replies by the stop depends on the lanes' timing.
            ASSERT_GE(entregados.size(), 3u);
            EXPECT_EQ(std::vector<std::size_t>(entregados.begin(), entregados.begin() + 3),
                      (std::vector<std::size_t>{0, 1, 2}));
            EXPECT_TRUE(std::is_sorted(entregados.begin(), entregados.end()));
            EXPECT_EQ(std::count(entregados.begin(), entregados.end(), 3u), 0);
        }
    }
}

// Work queued between items (a batch asked for during a download) runs after an item is delivered,
// with nothing of the tanda under way: one connection asks the next item only once it has run.
TEST(Encargar, QueuedWorkRunsBetweenTwoItemsWithNothingOfTheTandaUnderWay) {
    struct Intercalada final : Intercalado {
        Intercalada(Contexto& c, std::string o) : contexto(c), origen(std::move(o)) {}
        bool pendiente() const override { return !hecha; }
        void atender() override {
            hecha = true;
            ClienteServicio otro(contexto);
            (void)otro.consultar(origen + "/otra", "de=tanda", false);
        }
        Contexto& contexto;
        std::string origen;
        bool hecha = false;
    };
    Entorno e;
    e.servicio.fallar("/p", {.estado = 200, .cuerpo = "una respuesta cualquiera"});
    e.servicio.fallar("/otra", {.estado = 200, .cuerpo = "otra respuesta cualquiera"});
    Intercalada intercalada(e.contexto, e.servicio.origen());
    ClienteServicio cliente(e.contexto);
    Encargos encargos;
    encargos.cuantos = 3;
    encargos.primero = [&](std::size_t i) -> std::optional<Encargo> {
        return Encargo{e.servicio.origen() + "/p", "i=" + std::to_string(i)};
    };
    std::vector<std::size_t> entregados;
    encargos.entregar = [&](std::size_t i, std::vector<Respuesta>&) {
        entregados.push_back(i);
        // Asked for once the tanda is under way, as a front end would.
        if (i == 0) e.contexto.intercalado = &intercalada;
    };
    cliente.encargar(encargos);
    EXPECT_EQ(entregados, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(e.peticiones(),
              (std::vector<std::string>{"/p?azar=N&i=0", "/p?azar=N&i=1", "/otra?de=tanda", "/p?azar=N&i=2"}));
}

// Transfers that end at once, on as many lanes as asked, on the test clock: what each lane asked
// and when.
class TransporteInstantaneo final : public Transporte {
  public:
    explicit TransporteInstantaneo(pruebas::RelojPrueba& reloj) : reloj_(reloj) {}

    struct Vista {
        int carril;
        Reloj::Instante cuando;
        bool archivo;
    };
    std::vector<Vista> vistas;
    int maximoCarriles = 0;

    Resultado<RespuestaHttp> pedir(const std::string&, const Cabeceras&, std::stop_token, const Exigencias&) override {
        vistas.push_back({0, reloj_.ahora(), false});
        return RespuestaHttp{200, "una respuesta"};
    }
    Resultado<> descargar(const std::string&, const fs::path&, std::stop_token, const Exigencias&) override {
        vistas.push_back({0, reloj_.ahora(), true});
        return {};
    }
    void ejecutarTanda(Tanda& tanda, int carriles, std::stop_token) override {
        maximoCarriles = std::max(maximoCarriles, carriles);
        while (!tanda.acabado()) {
            bool alguno = false;
            for (int i = 0; i < carriles; ++i) {
                if (auto p = tanda.siguiente(i)) {
                    alguno = true;
                    vistas.push_back({i, reloj_.ahora(), !p->destino.empty()});
                    tanda.terminado(i, RespuestaHttp{200, p->destino.empty() ? "una respuesta" : ""});
                }
            }
            if (!alguno) tanda.esperar();
        }
    }

  private:
    pruebas::RelojPrueba& reloj_;
};

// Each connection pauses after each file as the one connection does, so none asks faster; the
// pause a tanda's last file leaves is kept for the next request.
TEST(Encargar, EachConnectionPausesAfterEachFile) {
    using namespace std::chrono_literals;
    for (int conexiones : {1, 3}) {
        SCOPED_TRACE(conexiones);
        pruebas::RelojPrueba reloj;
        TransporteInstantaneo transporte(reloj);
        Ajustes ajustes = sinPausa();
        ajustes.pausaMs = 500;
        ajustes.conexiones = conexiones;
        Contexto contexto(ajustes, transporte, reloj);
        ClienteServicio cliente(contexto);
        Encargos encargos;
        encargos.cuantos = 9;
        encargos.primero = [](std::size_t i) -> std::optional<Encargo> {
            if (i % 3 == 2) return Encargo{"http://127.0.0.1:9/p", "a=1"};
            return Encargo{"http://127.0.0.1:9/f", {}, false, {}, "/nada/f"};
        };
        std::size_t entregados = 0;
        encargos.entregar = [&](std::size_t i, std::vector<Respuesta>& hechas) {
            EXPECT_EQ(i, entregados++);
            EXPECT_FALSE(hechas.front().fallo);
        };
        cliente.encargar(encargos);
        (void)cliente.consultar("http://127.0.0.1:9/p", "a=1", true);
        EXPECT_EQ(entregados, 9u);
        EXPECT_EQ(transporte.maximoCarriles, conexiones);
        ASSERT_EQ(transporte.vistas.size(), 10u);
        std::map<int, const TransporteInstantaneo::Vista*> anterior;
        std::set<int> carriles;
        for (const auto& v : transporte.vistas) {
            carriles.insert(v.carril);
            if (auto it = anterior.find(v.carril); it != anterior.end() && it->second->archivo) {
                EXPECT_GE(v.cuando - it->second->cuando, 500ms);
            }
            anterior[v.carril] = &v;
        }
        EXPECT_EQ(static_cast<int>(carriles.size()), conexiones);
        // Six files: one connection sleeps 3 s; three connections pause side by side.
        const auto total = transporte.vistas.back().cuando - transporte.vistas.front().cuando;
        EXPECT_EQ(total, conexiones == 1 ? 3000ms : 1000ms);
    }
}

}  // namespace
}  // namespace orvendal

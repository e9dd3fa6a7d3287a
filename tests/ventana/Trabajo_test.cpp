// The window's routines on their worker, as a user starts them through the widgets.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "VentanaPrueba.h"

namespace orvendal {
namespace {

using namespace std::chrono_literals;

struct Trabajo : pruebas::Ventana {
    bool pedido(const std::string& pieza) {
        const auto p = e.peticiones();
        return std::any_of(p.begin(), p.end(),
                           [&](const std::string& x) { return x.find(pieza) != std::string::npos; });
    }
};

// One request at a time for the whole program: a batch asked for while a download waits for a
// reply runs whole once that item is stored, with none of the download's requests under way, and
// the download then goes on as it would have alone.
TEST_F(Trabajo, ABatchAskedForDuringADownloadRunsWholeBetweenTwoOfItsItems) {
    imprimirConComando();
    entrar("admin", "admin-2026");
    e.servicio.limpiarRegistro();
    clic("botonesPanel_1");
    clic("botonDescargar");
    const std::vector<std::string> sola = e.peticiones();
    ASSERT_GT(sola.size(), 100u);

    crear();
    entrar("admin", "admin-2026");
    e.servicio.limpiarRegistro();
    mensajes.clear();
    const std::string lenta = "/salones/57/2010/infoFinal/1003/quorvexo/";
    e.servicio.fallar(lenta, {.demora = 700ms});
    pulsar("botonesPanel_1");
    pulsar("botonDescargar");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pedido(lenta); }, 30000));
    pulsar("botonesPanel_2");
    auto* tipo = control<QComboBox>("tipoDocumento");
    tipo->setCurrentIndex(3);  // Paz Y Salvos
    emit tipo->activated(3);
    control<QListWidget>("salones")->setCurrentRow(0);
    pulsar("botonImprimir");
    esperar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pruebas::lineas(impresas()).size() == 8; }, 60000));

    const std::vector<std::string> juntas = e.peticiones();
    const std::string lista = "/querys/quorvexo/alumnos.php?azar=N&idcolegio=57&tipo=matrix&salon=101";
    const auto inicio = std::find(juntas.begin(), juntas.end(), lista);
    ASSERT_NE(inicio, juntas.end());
    ASSERT_NE(inicio, juntas.begin());
    // Right after the slow item: the list, the eight pages, the logo.
    EXPECT_TRUE((inicio - 1)->starts_with(lenta)) << *(inicio - 1);
    constexpr std::ptrdiff_t kDelLote = 10;
    ASSERT_GE(juntas.end() - inicio, kDelLote);
    for (auto p = inicio + 1; p != inicio + 9; ++p) EXPECT_TRUE(p->starts_with("/alumnos/57/2010/pazYsalvo/")) << *p;
    EXPECT_EQ(*(inicio + 9), "/images/colegios/57/logo.png");
    std::vector<std::string> sinLote(juntas.begin(), inicio);
    sinLote.insert(sinLote.end(), inicio + kDelLote, juntas.end());
    EXPECT_EQ(sinLote, sola);
    // The download ended as it would have alone; the queue's summary may come before or after.
    EXPECT_EQ(std::count_if(mensajes.begin(), mensajes.end(),
                            [](const std::string& m) { return m.starts_with("Listo Historico\n\n"); }),
              1);
}

}  // namespace
}  // namespace orvendal

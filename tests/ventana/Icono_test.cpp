// The program's icon: the window's holds every size the package installs, and each PNG is the
// SVG drawn at its size.
#include "ventana/Icono.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QSize>
#include <cstdlib>
#include <string>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"

namespace orvendal {
namespace {

const fs::path kRecursos = fs::path(ORVENDAL_FUENTES) / "src/ventana/recursos";

TEST(Icono, HoldsEverySizeThePackageInstalls) {
    const QIcon icono = iconoPrograma();
    ASSERT_FALSE(icono.isNull());
    QList<QSize> esperadas;
    for (int lado : kLadosIcono) esperadas.push_back({lado, lado});
    EXPECT_EQ(icono.availableSizes(), esperadas);
    for (const QSize& lado : icono.availableSizes()) EXPECT_EQ(icono.pixmap(lado).size(), lado);
}

TEST(Icono, EachPngIsTheSvgDrawnAtItsSize) {
    pruebas::DirectorioTemporal t;
    for (int lado : kLadosIcono) {
        SCOPED_TRACE(lado);
        const std::string medida = std::to_string(lado);
        const fs::path dibujado = t.ruta() / std::string("orvendal-").append(medida).append(".png");
        auto r = pruebas::ejecutar({"rsvg-convert", "-w", medida, "-h", medida, (kRecursos / "orvendal.svg").string(),
                                    "-o", dibujado.string()});
        if (r.estado == -1) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
        ASSERT_EQ(r.estado, 0) << r.errores;
        const QImage esperada =
            QImage(QString::fromStdString(dibujado.string())).convertToFormat(QImage::Format_ARGB32);
        const QImage guardada =
            QImage(
                QString::fromStdString((kRecursos / std::string("orvendal-").append(medida).append(".png")).string()))
                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(guardada.size(), QSize(lado, lado));
        ASSERT_EQ(esperada.size(), guardada.size());
        // Another librsvg may round an edge differently; a changed drawing differs by far more.
        int distinto = 0;
        for (int y = 0; y < lado; ++y)
            for (int x = 0; x < lado; ++x) {
                const QRgb a = esperada.pixel(x, y), b = guardada.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) > 8 || std::abs(qGreen(a) - qGreen(b)) > 8 ||
                    std::abs(qBlue(a) - qBlue(b)) > 8 || std::abs(qAlpha(a) - qAlpha(b)) > 8)
                    ++distinto;
            }
        EXPECT_LE(distinto, lado * lado / 100) << "scripts/iconos.sh draws the PNGs again from the SVG";
    }
}

TEST(Icono, TheWindowNamesTheMenuEntryThePackageInstalls) {
    EXPECT_TRUE(fs::exists(fs::path(ORVENDAL_FUENTES) / "empaquetado" / std::string(kEntradaMenu).append(".desktop")))
        << kEntradaMenu;
}

}  // namespace
}  // namespace orvendal

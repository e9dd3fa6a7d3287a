/*
 * Obtains the service's address and stores it, with the asking kept apart from the rule:
 * preguntarServicio validates and saves, and any function can supply the answers. dialogoServicio
 * is the one that asks on screen.
 */
#include "ventana/PreguntaServicio.h"

#include <QInputDialog>
#include <QLineEdit>

#include "arranque/ArchivoAjustes.h"
#include "plataforma/Rutas.h"
#include "plataforma/Url.h"
#include "ventana/CajasMensaje.h"

namespace orvendal {

Resultado<std::string> preguntarServicio(const std::filesystem::path& archivo, const RespuestaServicio& responder) {
    std::string aviso;
    // There is no limit of attempts: a refused answer goes round again, and only an accepted
    // origin, a cancelled question or a failed save leaves the loop.
    for (;;) {
        auto respuesta = responder(aviso);
        if (!respuesta) return Fallo{"", "no se indic\u00f3 la direcci\u00f3n del servicio"};
        auto origen = url::validarOrigen(*respuesta);
        if (!origen) {
            aviso = origen.error().motivo;
            continue;
        }
        // What is saved and returned is the origin validarOrigen gives back, not the text as
        // typed.
        if (auto guardado = arranque::guardarAjuste(archivo, "servicio", origen.valor()); !guardado)
            return Fallo{origen.valor(), std::string("no se pudo guardar en ")
                                             .append(utf8DeRuta(archivo))
                                             .append(": ")
                                             .append(guardado.error().motivo)};
        return origen.valor();
    }
}

std::optional<std::string> dialogoServicio(const std::string& aviso) {
    QString texto;
    if (!aviso.empty()) texto = QString::fromStdString(aviso) + "\n\n";
    texto += QString::fromUtf8(
        "No hay ning\u00fan servicio configurado. Escriba la direcci\u00f3n del servicio de su colegio\n"
        "(https://...); se guardar\u00e1 para las pr\u00f3ximas veces.");
    QInputDialog dialogo;
    dialogo.setObjectName("preguntaServicio");
    dialogo.setWindowTitle(kTituloPrograma);
    dialogo.setLabelText(texto);
    dialogo.setTextValue("https://");
    dialogo.setInputMode(QInputDialog::TextInput);
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    // Spaces around a pasted address are dropped before it is validated.
    return dialogo.textValue().trimmed().toStdString();
}

}  // namespace orvendal

#include "ventana/Icono.h"

#include <QString>

// A static library's resources are registered by hand; registering twice is harmless.
static void registrarRecursos() { Q_INIT_RESOURCE(recursos); }

namespace orvendal {

QIcon iconoPrograma() {
    registrarRecursos();
    QIcon icono;
    for (int lado : kLadosIcono) icono.addFile(QString(":/orvendal-%1.png").arg(lado), QSize(lado, lado));
    return icono;
}

}  // namespace orvendal

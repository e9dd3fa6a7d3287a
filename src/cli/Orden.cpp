#include "cli/Orden.h"

namespace orvendal {

Orden::Orden(std::string nombre, std::string descripcion, bool conServicio)
    : nombre_(std::move(nombre)), descripcion_(std::move(descripcion)), conServicio_(conServicio) {}

void Orden::agregar(CLI::App& app) {
    sub_ = app.add_subcommand(nombre_, descripcion_);
    declarar(*sub_);
    if (conServicio_) sub_->add_option("--usuario", usuario_, "Usuario de secretar\u00eda")->required();
    sub_->fallthrough();
    sub_->group("\u00d3rdenes");
    // Its help flag was made before the group of its options was inherited.
    sub_->get_help_ptr()->group("Opciones");
}

bool Orden::elegida() const { return sub_ && sub_->parsed(); }

}  // namespace orvendal

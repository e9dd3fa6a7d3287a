#include "historico/DiarioDescarga.h"

#include <cstring>

#include "historico/RegistroDescarga.h"
#include "plataforma/Archivos.h"
#include "plataforma/Cerrojo.h"

namespace orvendal {
namespace {

namespace fs = std::filesystem;

// Written to the file in pieces of about this size.
constexpr std::size_t kVolcado = 64 * 1024;

enum Marca : unsigned char { kConFallo = 1, kConEscrito = 2 };

template <class N>
void numero(std::string& salida, N n) {
    char bytes[sizeof n];
    std::memcpy(bytes, &n, sizeof n);
    salida.append(bytes, sizeof n);
}

void texto(std::string& salida, std::string_view t) {
    numero(salida, static_cast<std::uint32_t>(t.size()));
    salida.append(t);
}

// Reads the notes of `datos` one by one; false when what is left holds no whole note.
class Lector {
  public:
    explicit Lector(std::string_view datos) : datos_(datos) {}
    // A note cut short leaves `datos` where it began.
    bool nota(NotaDescarga& n) {
        const std::string_view antes = datos_;
        if (leer(n)) return true;
        datos_ = antes;
        return false;
    }
    std::string_view resto() const { return datos_; }

  private:
    bool leer(NotaDescarga& n) {
        unsigned char marca = 0;
        if (!numero(marca) || !texto(n.ruta)) return false;
        n.fallo.reset();
        n.escrito.reset();
        if (marca & kConFallo) {
            Fallo f;
            if (!texto(f.que) || !texto(f.motivo)) return false;
            n.fallo = std::move(f);
        }
        if (marca & kConEscrito) {
            HuellaEscrita h;
            if (datos_.size() < h.sha256.size()) return false;
            std::memcpy(h.sha256.data(), datos_.data(), h.sha256.size());
            datos_.remove_prefix(h.sha256.size());
            if (!numero(h.tamano) || !numero(h.modificado)) return false;
            n.escrito = h;
        }
        return true;
    }
    template <class N>
    bool numero(N& n) {
        if (datos_.size() < sizeof n) return false;
        std::memcpy(&n, datos_.data(), sizeof n);
        datos_.remove_prefix(sizeof n);
        return true;
    }
    bool texto(std::string& t) {
        std::uint32_t largo = 0;
        if (!numero(largo) || datos_.size() < largo) return false;
        t.assign(datos_.substr(0, largo));
        datos_.remove_prefix(largo);
        return true;
    }
    std::string_view datos_;
};

}  // namespace

DiarioDescarga::~DiarioDescarga() { olvidar(); }

void DiarioDescarga::olvidar() {
    pendiente_ = {};
    cuantas_ = 0;
    enArchivo_ = 0;
    if (ruta_.empty()) return;
    archivo_.close();
    std::error_code ec;
    fs::remove(ruta_, ec);
    ruta_.clear();
}

void DiarioDescarga::llevarEn(const fs::path& historico) {
    if (!ruta_.empty()) return;
    const fs::path propia = historico / archivos::kCarpetaPropia;
    if (!archivos::crearCarpeta(propia)) return;
    ruta_ = propia / std::string(".").append(kArchivoRegistro).append(".notas").append(archivos::kSufijoTemporal);
    archivo_.open(ruta_, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
    std::error_code ec;
    // Where the system lets an open file lose its name, it goes at once: nothing is left in the
    // historic, even by a run that is killed. Elsewhere it goes when the journal does.
    fs::remove(ruta_, ec);
    if (!archivo_) {
        ruta_.clear();
        return;
    }
    volcar();
}

void DiarioDescarga::anotar(const NotaDescarga& n) {
    ++cuantas_;
    const unsigned char marca = (n.fallo ? kConFallo : 0) | (n.escrito ? kConEscrito : 0);
    pendiente_.push_back(static_cast<char>(marca));
    texto(pendiente_, n.ruta);
    if (n.fallo) {
        texto(pendiente_, n.fallo->que);
        texto(pendiente_, n.fallo->motivo);
    }
    if (n.escrito) {
        pendiente_.append(reinterpret_cast<const char*>(n.escrito->sha256.data()), n.escrito->sha256.size());
        numero(pendiente_, n.escrito->tamano);
        numero(pendiente_, n.escrito->modificado);
    }
    if (pendiente_.size() >= kVolcado) volcar();
}

void DiarioDescarga::volcar() {
    if (!archivo_.is_open() || !escribible_ || pendiente_.empty()) return;
    archivo_.seekp(static_cast<std::streamoff>(enArchivo_));
    archivo_.write(pendiente_.data(), static_cast<std::streamsize>(pendiente_.size()));
    archivo_.flush();
    // A write that failed keeps its notes here, and every later one: the file holds only whole pieces.
    if (!archivo_) {
        escribible_ = false;
        archivo_.clear();
        return;
    }
    enArchivo_ += pendiente_.size();
    pendiente_.clear();
    pendiente_.shrink_to_fit();
}

void DiarioDescarga::recorrer(const std::function<void(NotaDescarga&)>& cadaUna) {
    volcar();
    NotaDescarga n;
    std::string resto;
    if (enArchivo_ > 0) {
        archivo_.clear();
        archivo_.seekg(0);
        std::string bloque(kVolcado, '\0');
        for (std::uintmax_t leidos = 0; leidos < enArchivo_ && archivo_;) {
            const auto pedir = static_cast<std::streamsize>(std::min<std::uintmax_t>(kVolcado, enArchivo_ - leidos));
            archivo_.read(bloque.data(), pedir);
            const auto llegaron = static_cast<std::size_t>(archivo_.gcount());
            if (llegaron == 0) break;
            leidos += llegaron;
            resto.append(bloque, 0, llegaron);
            Lector lector(resto);
            while (lector.nota(n)) cadaUna(n);
            resto.erase(0, resto.size() - lector.resto().size());
        }
        archivo_.clear();
    }
    Lector lector(pendiente_);
    while (lector.nota(n)) cadaUna(n);
}

}  // namespace orvendal

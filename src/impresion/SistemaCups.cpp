/*
 * Talks to the CUPS scheduler over libcups' default connection: it lists destinations, reads a
 * destination's default paper and submits a PDF as a job. The class keeps no fields, so each call
 * asks CUPS afresh and releases what libcups allocated before returning. Failures reach the caller
 * as a Fallo from destinos and enviar, but as an empty value from papelPredeterminado.
 */
#include <cups/cups.h>

#include <memory>

#include "impresion/SistemaImpresion.h"

namespace orvendal {
namespace {

// Names with an instance ("name/instance") are a user's saved options, not printers of their own.
class SistemaCups final : public SistemaImpresion {
  public:
    // The scheduler the environment names now: libcups keeps the first one it used in this thread.
    SistemaCups() { cupsSetServer(nullptr); }

    Resultado<std::vector<DestinoImpresion>> destinos() override {
        cups_dest_t* lista = nullptr;
        const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &lista);
        std::vector<DestinoImpresion> destinos;
        for (int i = 0; i < n; ++i) {
            const cups_dest_t& d = lista[i];
            if (d.instance) continue;
            const char* info = cupsGetOption("printer-info", d.num_options, d.options);
            destinos.push_back({d.name, info ? info : "", d.is_default != 0});
        }
        cupsFreeDests(n, lista);
        // No destination and an error: the scheduler could not be asked at all.
        if (destinos.empty() && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
            cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            return Fallo{"CUPS", cupsLastErrorString()};
        // An empty list can still be a success: CUPS answered and has no printer to offer.
        return destinos;
    }

    std::optional<Papel> papelPredeterminado(const std::string& destino) override {
        cups_dest_t* d = cupsGetNamedDest(CUPS_HTTP_DEFAULT, destino.c_str(), nullptr);
        if (!d) return std::nullopt;
        std::optional<Papel> papel;
        if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, d)) {
            cups_size_t medida{};
            // CUPS gives sizes in hundredths of a millimetre, as papelDeMedidas expects: 21590 x
            // 27940 becomes carta. A zero size counts as no default.
            if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, d, info, 0, &medida) && medida.width > 0 &&
                medida.length > 0)
                papel = papelDeMedidas(medida.width, medida.length);
            cupsFreeDestInfo(info);
        }
        cupsFreeDests(1, d);
        return papel;
    }

    Resultado<int> enviar(const std::string& destino, const std::filesystem::path& pdf, const std::string& titulo,
                          const Papel& papel) override {
        cups_option_t* opciones = nullptr;
        int n = 0;
        // A paper that papelDeMedidas could not name has an empty pwg; no media option is sent
        // then, and the destination's own default applies. The pointer itself must not be null.
        if (*papel.pwg) n = cupsAddOption("media", papel.pwg, n, &opciones);
        n = cupsAddOption("document-format", "application/pdf", n, &opciones);
        const int trabajo =
            cupsPrintFile2(CUPS_HTTP_DEFAULT, destino.c_str(), pdf.c_str(), titulo.c_str(), n, opciones);
        cupsFreeOptions(n, opciones);
        // Job ids are positive; cupsPrintFile2 returns 0 when it fails.
        if (trabajo <= 0) return Fallo{titulo, std::string("CUPS no aceptó el trabajo: ") + cupsLastErrorString()};
        return trabajo;
    }
};

}  // namespace

std::unique_ptr<SistemaImpresion> crearSistemaCups() { return std::make_unique<SistemaCups>(); }

const char* comoAgregarImpresora() {
    return "Agregue una en la configuración de impresoras del sistema, o con "
           "\"lpadmin -p NOMBRE -E -v DIRECCION -m everywhere\" y \"lpadmin -d NOMBRE\" para hacerla la predeterminada";
}

}  // namespace orvendal

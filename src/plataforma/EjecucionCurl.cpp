/*
 * Drives one easy handle through its canal's multi handle: empezar() attaches it and gives it a
 * turn or two, completar() polls and turns it until nothing is active, then reads its result and
 * detaches it.
 */
#include "plataforma/EjecucionCurl.h"

#include <stop_token>

namespace orvendal {

void Ejecucion::empezar(bool enviar) {
    // When this fails enMulti_ stays false, so completar() skips its wait.
    if (curl_multi_add_handle(canal_.multi.get(), canal_.easy.get()) != CURLM_OK) {
        resultado_ = CURLE_FAILED_INIT;
        return;
    }
    enMulti_ = true;
    for (int turno = 0; turno < (enviar ? 2 : 1) && activos_ > 0; ++turno) avanzar();
}

CURLcode Ejecucion::completar(const Recepcion& r) {
    const std::stop_token& parada = r.parada;
    CURLM* multi = canal_.multi.get();
    std::stop_callback despertar(parada, [multi] { curl_multi_wakeup(multi); });
    while (enMulti_) {
        if (activos_ > 0) curl_multi_poll(multi, nullptr, 0, turnoMs(r), nullptr);
        // Looked at before the stop, so that a transfer already finished keeps its own result.
        if (activos_ == 0) break;
        if (parada.stop_requested()) {
            resultado_ = CURLE_ABORTED_BY_CALLBACK;
            quitar();
            return resultado_;
        }
        avanzar();
    }
    int pendientes = 0;
    while (CURLMsg* msg = curl_multi_info_read(canal_.multi.get(), &pendientes))
        if (msg->msg == CURLMSG_DONE) resultado_ = msg->data.result;
    // Only after the messages are read: removing the handle drops its own.
    quitar();
    return resultado_;
}

void Ejecucion::avanzar() {
    if (curl_multi_perform(canal_.multi.get(), &activos_) == CURLM_OK) return;
    resultado_ = CURLE_FAILED_INIT;
    activos_ = 0;
}

void Ejecucion::quitar() {
    if (enMulti_) curl_multi_remove_handle(canal_.multi.get(), canal_.easy.get());
    enMulti_ = false;
}

}  // namespace orvendal

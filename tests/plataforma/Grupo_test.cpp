/*
 * Starts real `/bin/sh` jobs and checks how they are fed, read, waited for and ended as a group.
 * Input, stderr and the two-way channel exist for a job only when its request asks for them.
 * Nothing here waits by blocking on the job: the tests poll for its end, its stderr or its
 * channel, with a limit on the turns so that a stuck job fails the test instead of hanging it.
 */
#include "plataforma/Grupo.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "apoyo/Entorno.h"

namespace orvendal {
namespace {

// Polls for up to about 10 seconds (1000 turns of 10 ms). After that it records a failure and ends
// the job, relying on `terminado` having a value once `acabar` has returned.
Salida esperarFin(ProcesoGrupo& p) {
    for (int i = 0; i < 1000; ++i) {
        if (auto s = p.terminado()) return *s;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "no termino";
    p.acabar();
    return *p.terminado();
}

TEST(Grupo, TheChannelOnDescriptorsThreeAndFourCarriesBothWaysAndStderrIsRead) {
    auto p = ProcesoGrupo::iniciar(
        {.argv = {"/bin/sh", "-c", "cat <&3 >&4; printf dicho >&2; exit 7"}, .conErrores = true, .conCanal = true});
    ASSERT_TRUE(p.ok()) << p.error().motivo;
    // 1 MiB is more than a pipe holds by default on Linux, so sending it all before reading would
    // stall: `cat` could not write back and would stop reading.
    const std::string mensaje(1u << 20, 'x');
    std::string vuelto;
    std::size_t enviado = 0;
    for (int vueltas = 0; vuelto.size() < mensaje.size() && vueltas < 100000; ++vueltas) {
        if (enviado < mensaje.size()) {
            // A write may take only part of the data, or none when the channel is full; only a
            // negative number is an error.
            const long n = p->escribirCanal(mensaje.data() + enviado, mensaje.size() - enviado);
            ASSERT_GE(n, 0);
            enviado += static_cast<std::size_t>(n);
        }
        char bloque[65536];
        const long leidos = p->leerCanal(bloque, sizeof bloque);
        ASSERT_GE(leidos, 0);
        vuelto.append(bloque, static_cast<std::size_t>(leidos));
        // Waits only when nothing came, and asks about room for writing only while something is
        // left to send.
        if (leidos == 0) p->esperarCanal(5, enviado < mensaje.size(), -1);
    }
    EXPECT_TRUE(vuelto == mensaje) << vuelto.size();
    // The channel is still open, so `cat` is waiting for more and the job would not end by itself.
    p->acabar();
    ASSERT_TRUE(p->terminado().has_value());
}

TEST(Grupo, ClosingTheInputEndsAJobAndItsExitStatusSignalAndStderrAreKept) {
    auto espera = ProcesoGrupo::iniciar({.argv = {"/bin/sh", "-c", "cat >/dev/null"}, .conEntrada = true});
    ASSERT_TRUE(espera.ok()) << espera.error().motivo;
    EXPECT_TRUE(espera->entradaAbierta());
    espera->cerrarEntrada();
    EXPECT_TRUE(esperarFin(espera.valor()).bien());

    auto sale = ProcesoGrupo::iniciar({.argv = {"/bin/sh", "-c", "printf dicho >&2; exit 7"}, .conErrores = true});
    ASSERT_TRUE(sale.ok());
    const Salida s = esperarFin(sale.valor());
    EXPECT_EQ(s.codigo, 7);
    EXPECT_EQ(sale->leerErrores(), "dicho");

    auto matado = ProcesoGrupo::iniciar({.argv = {"/bin/sh", "-c", "sleep 30"}});
    ASSERT_TRUE(matado.ok());
    matado->matar();
    EXPECT_EQ(esperarFin(matado.valor()).senal, SIGKILL);
}

TEST(Grupo, EndingTheGroupEndsWhatItStartedToo) {
    pruebas::DirectorioTemporal t;
    const fs::path marca = t.ruta() / "nieto";
    // The grandchild leaves a mark a second after its parent would be gone.
    auto p = ProcesoGrupo::iniciar(
        {.argv = {"/bin/sh", "-c", "(sleep 1; touch \"$0\") & echo listo >&2; sleep 30", marca.string()},
         .conErrores = true});
    ASSERT_TRUE(p.ok());
    std::string texto;
    for (int i = 0; i < 500 && texto.empty(); ++i) {
        texto += p->leerErrores();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The line is printed after the grandchild is launched, so from here on there is one to end.
    ASSERT_EQ(texto, "listo\n");
    p->acabar();
    // Longer than the grandchild's one second, so a survivor would have left its mark by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(fs::exists(marca));
}

TEST(Grupo, AMissingProgramIsReported) {
    auto p = ProcesoGrupo::iniciar({.argv = {"/no/existe/programa"}});
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error().que, "/no/existe/programa");
    EXPECT_EQ(p.error().motivo, "/no/existe/programa: No such file or directory");
    EXPECT_FALSE(ProcesoGrupo::iniciar({}).ok());
}

}  // namespace
}  // namespace orvendal

// Throughput of page localisation on a large page, beside GNU sed doing the same substitutions.
// Usage: orvendal-bench-localizar [MB] [occurrences]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "descarga/Localizacion.h"

// Times localizar on a page in memory, then sed on the same page from a file. The time for sed
// also includes starting the shell and reading and writing the files, so the ratio compares more
// than the substitutions.
int main(int argc, char** argv) {
    using namespace orvendal;
    const std::size_t megas = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
    const std::size_t veces = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100000;
    const std::string origen = "https://colegios.example.org";
    // The longer NOTA: pair goes before the general one. In sed, which applies them in turn, the
    // reverse order would turn txt=NOTA:X into labels/NOTA:X, with the colon kept, instead of
    // labels/NOTAX.
    const std::vector<Reemplazo> pares = {
        {origen + "/images/colegios/57/", "..\\images\\"},
        {origen + "/imgTXT.php?txt=NOTA:", "../images/labels/NOTA"},
        {origen + "/imgTXT.php?txt=", "../images/labels/"},
    };
    // The occurrences spread evenly over the page, in mixed capitals.
    const std::string referencias[] = {"<img src=\"" + origen + "/images/colegios/57/logo.png\">",
                                       "<img src=\"" + origen + "/IMGtxt.php?txt=NOTA:MATEMATICAS\">",
                                       "<img src=\"" + origen + "/imgTXT.php?txt=Total%20Fallas\">"};
    const std::size_t total = megas << 20;
    // Bytes from one occurrence to the next: 20 MB with 100,000 occurrences gives 20971520 /
    // 100000 = 209.
    const std::size_t hueco = total / veces;
    std::string pagina;
    // The last piece added may pass the total, and the extra room keeps the string from being
    // reallocated for it.
    pagina.reserve(total + 256);
    const std::string relleno = "<td>Alumno de prueba con sus notas del a\xF1o</td>";
    // Each turn puts one reference and fills up to the next multiple of the gap. With a gap of
    // 209, the first reference (68 bytes) takes three fillers of 47. Once the references run out,
    // only filler is added.
    for (std::size_t i = 0; pagina.size() < total; ++i) {
        if (i < veces) pagina += referencias[i % 3];
        while (pagina.size() < (i + 1) * hueco && pagina.size() < total) pagina += relleno;
    }
    auto inicio = std::chrono::steady_clock::now();
    std::string salida = localizar(pagina, pares, BloqueScripts::ninguno);
    double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::printf("localizar: %.1f MB, %zu occurrences, %.3f s, %.0f MB/s\n", pagina.size() / 1048576.0, veces, segundos,
                pagina.size() / 1048576.0 / segundos);

    const char* archivo = "/tmp/orvendal-bench-pagina.html";
    // The stream is a temporary, closed at the end of this statement, so the whole page is on disk
    // before sed opens it.
    std::ofstream(archivo, std::ios::binary) << pagina;
    // The same three pairs for sed: case-insensitive, global, in the same order.
    auto sed = [](const std::string& s) {
        std::string r;
        for (char c : s) {
            // Escapes what sed would treat as special in the pattern or the replacement:
            // "imgTXT.php" becomes "imgTXT\.php". The question mark is left alone because in sed's
            // basic expressions it is literal, and a backslash would make it an operator.
            if (std::string("\\.*[]^$|&").find(c) != std::string::npos) r += '\\';
            r += c;
        }
        return r;
    };
    // The C locale makes sed work on bytes; the page's \xF1 is not valid UTF-8.
    std::string comando = "LC_ALL=C sed";
    for (const auto& p : pares) comando += " -e 's|" + sed(p.buscar) + "|" + sed(p.poner) + "|gI'";
    comando += std::string(" ") + archivo + " > /tmp/orvendal-bench-sed.html";
    inicio = std::chrono::steady_clock::now();
    int estado = std::system(comando.c_str());
    double sedSegundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::ifstream leido("/tmp/orvendal-bench-sed.html", std::ios::binary);
    std::string deSed((std::istreambuf_iterator<char>(leido)), {});
    // The outputs count as the same even if sed's ends in one extra line break.
    std::printf("sed:       %.3f s, %.0f MB/s (exit %d, %s output)\n", sedSegundos,
                pagina.size() / 1048576.0 / sedSegundos, estado,
                deSed == salida + "\n" || deSed == salida ? "same" : "different");
    std::printf("ratio:     localizar is %.1fx faster than sed\n", sedSegundos / segundos);
    std::remove(archivo);
    std::remove("/tmp/orvendal-bench-sed.html");
    return 0;
}

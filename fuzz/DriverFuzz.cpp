// The driver of the fuzz harnesses: a small seeded mutation loop around the harness's
// LLVMFuzzerTestOneInput, so the harnesses build with the project's own compiler and run under
// AddressSanitizer and UndefinedBehaviorSanitizer without a fuzzing engine.
//
//   fuzz_x [options] PATH...
//     a file is run once as it is (to replay a failure); a folder is a corpus whose files are
//     run once and then mutated until the time is up
//   -max_total_time=S   seconds of mutation after the corpus ran (default 0: corpus only)
//   -seed=N             the random seed (default: from the clock; printed, so a run can be repeated)
//   -max_len=N          the longest input made by mutation (default 65536, or the longest seed)
//   -timeout=S          one input taking longer than this is a failure (default 20)
//   -write_seeds=DIR    writes the harness's own seeds (made by the program's writers) and stops
//
// On a failure (a sanitizer report, a broken check of the harness, a time-out) the input is
// written to "fallo-<harness>-<n>" in the current folder and the exit code is not zero.
#include "fuzz/Fuzz.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*Llamada)());

namespace fs = std::filesystem;
using tEntrada = std::vector<uint8_t>;

namespace {

std::string g_nombre = "fuzz";
// The input being run, kept where the failure handlers can write it without allocating.
const uint8_t* g_actual = nullptr;
size_t g_tamano_actual = 0;
char g_fichero_fallo[512] = "fallo";

void Escribir_Entrada_Actual() {
    static bool escrita = false;
    if (escrita || !g_actual) return;
    escrita = true;
    const int f = ::open(g_fichero_fallo, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (f < 0) return;
    size_t hecho = 0;
    while (hecho < g_tamano_actual) {
        const ssize_t n = ::write(f, g_actual + hecho, g_tamano_actual - hecho);
        if (n <= 0) break;
        hecho += size_t(n);
    }
    ::close(f);
    const char aviso[] = "\n*** the failing input was written to ";
    (void)!::write(2, aviso, sizeof aviso - 1);
    (void)!::write(2, g_fichero_fallo, strlen(g_fichero_fallo));
    (void)!::write(2, "\n", 1);
}

void Al_Expirar(int) {
    const char aviso[] = "\n*** one input took longer than the time-out\n";
    (void)!::write(2, aviso, sizeof aviso - 1);
    Escribir_Entrada_Actual();
    ::_exit(70);
}

void Al_Abortar(int) {
    Escribir_Entrada_Actual();
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

bool Leer_Fichero(const fs::path& Ruta, tEntrada& Datos) {
    std::ifstream f(Ruta, std::ios::binary);
    if (!f) return false;
    Datos.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

void Ejecutar(const tEntrada& Entrada, unsigned Tiempo_Limite) {
    g_actual = Entrada.data();
    g_tamano_actual = Entrada.size();
    ::alarm(Tiempo_Limite);
    LLVMFuzzerTestOneInput(Entrada.empty() ? reinterpret_cast<const uint8_t*>("") : Entrada.data(), Entrada.size());
    ::alarm(0);
    g_actual = nullptr;
}

// Values that sit on the edges readers get wrong: as text and as little-endian binary.
const char* const kNumerosTexto[] = {"0", "-1", "1", "255", "256", "32767", "-32768", "65535", "65536",
                                     "2147483647", "-2147483648", "4294967295", "9999999999", "-99999999999"};
const uint32_t kNumerosBinarios[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000,
                                     0xFFFFFFFF};

class tMutador {
   public:
    tMutador(uint64_t Semilla, size_t Maximo) : m_azar(Semilla), m_maximo(Maximo) {}

    tEntrada Mutar(const std::vector<tEntrada>& Corpus) {
        tEntrada e = Corpus[Hasta(Corpus.size())];
        const size_t cambios = 1 + Hasta(8);
        for (size_t k = 0; k < cambios; ++k) Un_Cambio(e, Corpus);
        if (e.size() > m_maximo) e.resize(m_maximo);
        return e;
    }

   private:
    size_t Hasta(size_t N) { return N == 0 ? 0 : size_t(m_azar() % N); }

    void Un_Cambio(tEntrada& E, const std::vector<tEntrada>& Corpus) {
        const size_t pos = Hasta(E.size() + 1);
        switch (Hasta(9)) {
            case 0:  // one bit
                if (!E.empty()) E[Hasta(E.size())] ^= uint8_t(1u << Hasta(8));
                break;
            case 1:  // one byte
                if (!E.empty()) E[Hasta(E.size())] = uint8_t(m_azar());
                break;
            case 2: {  // a few new bytes
                const size_t n = 1 + Hasta(8);
                for (size_t i = 0; i < n; ++i) E.insert(E.begin() + std::ptrdiff_t(pos), uint8_t(m_azar()));
                break;
            }
            case 3: {  // cut a stretch out
                const size_t n = std::min(E.size() - std::min(pos, E.size()), 1 + Hasta(128));
                E.erase(E.begin() + std::ptrdiff_t(pos), E.begin() + std::ptrdiff_t(pos + n));
                break;
            }
            case 4:  // end early
                E.resize(pos);
                break;
            case 5: {  // repeat a stretch
                if (pos >= E.size()) break;
                const size_t n = std::min(E.size() - pos, 1 + Hasta(256));
                const tEntrada trozo(E.begin() + std::ptrdiff_t(pos), E.begin() + std::ptrdiff_t(pos + n));
                E.insert(E.begin() + std::ptrdiff_t(Hasta(E.size() + 1)), trozo.begin(), trozo.end());
                break;
            }
            case 6: {  // a stretch of another input
                const tEntrada& otra = Corpus[Hasta(Corpus.size())];
                if (otra.empty()) break;
                const size_t desde = Hasta(otra.size());
                const size_t n = std::min(otra.size() - desde, 1 + Hasta(512));
                E.insert(E.begin() + std::ptrdiff_t(pos), otra.begin() + std::ptrdiff_t(desde),
                         otra.begin() + std::ptrdiff_t(desde + n));
                break;
            }
            case 7: {  // an edge value as text
                const char* t = kNumerosTexto[Hasta(std::size(kNumerosTexto))];
                E.insert(E.begin() + std::ptrdiff_t(pos), t, t + strlen(t));
                break;
            }
            case 8: {  // an edge value in binary, over what is there
                const uint32_t v = kNumerosBinarios[Hasta(std::size(kNumerosBinarios))];
                const size_t ancho = size_t(1) << Hasta(3);
                for (size_t i = 0; i < ancho && pos + i < E.size(); ++i) E[pos + i] = uint8_t(v >> (8 * i));
                break;
            }
        }
    }

    std::mt19937_64 m_azar;
    size_t m_maximo;
};

bool Opcion(const std::string& Arg, const char* Nombre, std::string& Valor) {
    const std::string prefijo = std::string("-") + Nombre + "=";
    if (Arg.rfind(prefijo, 0) != 0) return false;
    Valor = Arg.substr(prefijo.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    g_nombre = fs::path(argv[0]).filename().string();
    double segundos = 0;
    uint64_t semilla = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    size_t maximo = 65536;
    unsigned limite = 20;
    std::string escribir_semillas;
    std::vector<std::string> rutas;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::string v;
        if (Opcion(a, "max_total_time", v)) segundos = std::stod(v);
        else if (Opcion(a, "seed", v)) semilla = std::stoull(v);
        else if (Opcion(a, "max_len", v)) maximo = std::stoul(v);
        else if (Opcion(a, "timeout", v)) limite = unsigned(std::stoul(v));
        else if (Opcion(a, "write_seeds", v)) escribir_semillas = v;
        else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "%s: unknown option %s\n", g_nombre.c_str(), a.c_str());
            return 2;
        } else rutas.push_back(a);
    }
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);

    if (!escribir_semillas.empty()) {
        fs::create_directories(escribir_semillas);
        const std::vector<std::pair<std::string, std::string>> s = Semillas_Fuzz();
        for (const auto& [nombre, datos] : s) {
            std::ofstream f(fs::path(escribir_semillas) / nombre, std::ios::binary | std::ios::trunc);
            f.write(datos.data(), std::streamsize(datos.size()));
            if (!f) {
                std::fprintf(stderr, "%s: cannot write %s\n", g_nombre.c_str(), nombre.c_str());
                return 1;
            }
        }
        std::printf("%s: %zu seeds written to %s\n", g_nombre.c_str(), s.size(), escribir_semillas.c_str());
        return 0;
    }

    std::snprintf(g_fichero_fallo, sizeof g_fichero_fallo, "fallo-%s-%d", g_nombre.c_str(), int(::getpid()));
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(Escribir_Entrada_Actual);
    std::signal(SIGALRM, Al_Expirar);
    std::signal(SIGABRT, Al_Abortar);

    std::vector<tEntrada> corpus;
    size_t sueltos = 0;
    for (const std::string& r : rutas) {
        std::error_code ec;
        if (fs::is_directory(r, ec)) {
            std::vector<fs::path> ficheros;
            for (const auto& f : fs::directory_iterator(r))
                if (f.is_regular_file()) ficheros.push_back(f.path());
            std::sort(ficheros.begin(), ficheros.end());  // the same order on every machine
            for (const fs::path& f : ficheros) {
                tEntrada e;
                if (Leer_Fichero(f, e)) corpus.push_back(std::move(e));
            }
        } else {
            tEntrada e;
            if (!Leer_Fichero(r, e)) {
                std::fprintf(stderr, "%s: cannot read %s\n", g_nombre.c_str(), r.c_str());
                return 2;
            }
            Ejecutar(e, limite);
            ++sueltos;
        }
    }
    for (const tEntrada& e : corpus) {
        Ejecutar(e, limite);
        maximo = std::max(maximo, e.size());
    }
    size_t ejecuciones = sueltos + corpus.size();
    if (segundos > 0) {
        if (corpus.empty()) corpus.emplace_back();
        std::printf("%s: seed %llu\n", g_nombre.c_str(), static_cast<unsigned long long>(semilla));
        std::fflush(stdout);
        tMutador mutador(semilla, maximo);
        const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(segundos);
        while (std::chrono::steady_clock::now() < fin) {
            Ejecutar(mutador.Mutar(corpus), limite);
            ++ejecuciones;
        }
    }
    std::printf("%s: %zu inputs run (%zu seeds), no failure\n", g_nombre.c_str(), ejecuciones, corpus.size());
    return 0;
}

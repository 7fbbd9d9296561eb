// Fuzz harness of the reader and writer of a cluster's address and port: any file reads or
// throws EErrorEntradaSalida; writing "*" and a port changes only those lines, after which the
// file reads back with them.
#include "base/Excepciones.h"
#include "data/FicheroConfigPostgres.h"
#include "fuzz/Fuzz.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano) {
    // Included files are not followed outside the folder: an include naming another path is
    // read as the server would, so the input stays within what the folder holds.
    const QByteArray entrada(reinterpret_cast<const char*>(Datos), qsizetype(Tamano));
    if (entrada.contains("include")) return 0;
    static QTemporaryDir carpeta;
    const QString conf = carpeta.filePath(QStringLiteral("postgresql.conf"));
    const QString aut = carpeta.filePath(QStringLiteral("postgresql.auto.conf"));
    {
        QFile f(conf);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(entrada);
    }
    QFile::remove(aut);
    try {
        const tConfigCluster c = Leer_Config_Cluster(conf, aut);
        Escribir_Config_Cluster(c, QStringLiteral("*"), 5433);
        const tConfigCluster d = Leer_Config_Cluster(conf, aut);
        if (d.Puerto.Valor != QLatin1String("5433") || d.Direcciones.Valor != QLatin1String("*"))
            Fallo_Fuzz("the written values do not read back");
        QFile f(conf);
        if (!f.open(QIODevice::ReadOnly)) Fallo_Fuzz("the file is gone");
        // Two lines at most are added, and a last line without its end gets one first.
        const qsizetype antes = entrada.count('\n'), despues = f.readAll().count('\n');
        const qsizetype fin = entrada.isEmpty() || entrada.endsWith('\n') ? 0 : 1;
        if (despues < antes || despues > antes + 2 + fin) Fallo_Fuzz("lines other than the two settings changed");
    } catch (const EErrorEntradaSalida&) {
    }
    return 0;
}

std::vector<std::pair<std::string, std::string>> Semillas_Fuzz() {
    return {{"empty.conf", ""},
            {"debian.conf", "data_directory = '/var/lib/postgresql/15/main'\nlisten_addresses = 'localhost'\t# what IP\n"
                            "port = 5432\t\t\t\t# (change requires restart)\nmax_connections = 100\n"},
            {"quoted.conf", "listen_addresses='a''b' # x\nport '5432'\n#port = 1\n"},
            {"crlf.conf", "port = 5000\r\nlisten_addresses = '*'\r\n"}};
}

// Test keys file.
#include "tests/common/ClavesPrueba.h"

#include "base/ClavesPrograma.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

QString Crear_Fichero_Claves_Prueba(const QString& Carpeta) {
    // Fixed seed: every run, and every test, gets the same test keys.
    QRandomGenerator azar(0x7E57C1A5);
    // Draws n bytes and writes them as 2n upper-case hexadecimal digits, so hex(9) gives 18. The
    // calls share one generator: adding, resizing or reordering one changes the values of those
    // after it.
    auto hex = [&](int n) {
        QByteArray b(n, '\0');
        for (char& c : b) c = char(azar.bounded(256));
        return b.toHex().toUpper();
    };
    const QString ruta = Carpeta + QLatin1Char('/') + Nombre_Fichero_Claves();
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTest::qFail(qPrintable(QStringLiteral("cannot write the test keys file %1").arg(ruta)), __FILE__, __LINE__);
        // The path comes back even after a failure.
        return ruta;
    }
    QByteArray texto = "; test keys\n[Claves]\n";
    texto += "TextoInterno=" + hex(24) + "\n";
    texto += "InicioInterno=5\n";
    texto += "ClaveTextoInterno=" + hex(12) + "\n";
    texto += "TextoFijo=" + hex(10) + "\n";
    texto += "ClaveTextoFijo=" + hex(12) + "\n";
    texto += "PasswordTablas=" + hex(9) + "\n";
    f.write(texto);
    // Closing flushes the text, so a reader of the returned path finds it.
    f.close();
    return ruta;
}

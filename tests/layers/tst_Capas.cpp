// The layers of the tree as its includes draw them: every #include of the sources, the tests
// and the tools is read, and one that runs up a layer, or that pulls a widget header into a layer
// that opens no window, is reported with its file and line. The libraries' links say the same
// (each links only what lies below it); this says it for headers too, which a link never sees.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The layers, as the libraries of the build: each may include itself and what it lists (the
// list is closed: what a layer below may include, this one may too).
struct tCapa {
    const char* Nombre;
    const char* Carpeta;  // its folder; a deeper folder of another layer is not part of it
    QStringList Debajo;
    bool Sin_Widgets;     // no widget header may appear here
};

const QList<tCapa>& Capas() {
    static const QList<tCapa> c = [] {
        QList<tCapa> l = {
            {"platform/db", "platform/db", {}, true},
            {"platform/sheet", "platform/sheet", {}, true},
            {"platform/system", "platform/system", {}, true},
            {"platform/sheet/vista", "platform/sheet/vista", {"platform/sheet"}, false},
            {"platform/system/vista", "platform/system/vista", {"platform/system"}, false},
            {"platform/richtext", "platform/richtext", {"platform/system"}, false},
            {"platform/spell", "platform/spell", {}, false},
            {"platform/grid", "platform/grid", {"platform/db", "platform/system/vista"}, false},
            {"platform/report", "platform/report", {"platform/grid"}, false},
            {"platform/dbctrls", "platform/dbctrls", {"platform/db", "platform/richtext", "platform/system/vista"}, false},
            {"platform/web", "platform/web", {}, false},
            {"platform/web/motor", "platform/web/motor", {"platform/web"}, false},
            {"base", "base", {"platform/db", "platform/system"}, true},
            {"data", "data", {"base", "platform/sheet"}, true},
            {"shell", "shell",
             {"data", "platform/grid", "platform/report", "platform/dbctrls", "platform/spell",
              "platform/sheet/vista", "platform/system/vista"},
             false},
            {"documents", "documents", {"shell"}, false},
            {"servertool", "servertool", {"shell"}, false},
            {"catalogues", "catalogues", {"documents", "platform/web"}, false},
            {"app", "app", {"catalogues", "servertool"}, false},
        };
        // Close each list over the layers it names.
        for (bool cambio = true; cambio;) {
            cambio = false;
            for (tCapa& capa : l)
                for (const tCapa& otra : l)
                    if (capa.Debajo.contains(QLatin1String(otra.Nombre)))
                        for (const QString& d : otra.Debajo)
                            if (!capa.Debajo.contains(d)) capa.Debajo << d, cambio = true;
        }
        return l;
    }();
    return c;
}

// The layer a path of the tree belongs to: the layer with the longest folder that holds it;
// null for what is not a layer (tests/common, tools, fuzz, bench, cmake).
const tCapa* Capa_De(const QString& Ruta) {
    const tCapa* r = nullptr;
    for (const tCapa& c : Capas()) {
        const QString carpeta = QLatin1String(c.Carpeta) + QLatin1Char('/');
        if (Ruta.startsWith(carpeta) && (!r || qstrlen(c.Carpeta) > qstrlen(r->Carpeta))) r = &c;
    }
    return r;
}

// Whose rule a file keeps: a layer's own, or for a suite under tests/ the rule of the layer its
// folder mirrors (tests/data/tst_X.cpp keeps data's). Shared test support, the tools, the
// fuzz harnesses and the benchmarks are above every layer.
const tCapa* Regla_De(const QString& Fichero) {
    if (Fichero.startsWith(QLatin1String("tests/"))) {
        const QString resto = Fichero.mid(6);
        if (resto.startsWith(QLatin1String("common/"))) return nullptr;
        return Capa_De(resto);
    }
    return Capa_De(Fichero);
}

bool Puede_Incluir(const tCapa& Desde, const tCapa& Hacia) {
    return qstrcmp(Desde.Nombre, Hacia.Nombre) == 0 || Desde.Debajo.contains(QLatin1String(Hacia.Nombre));
}

// The names QtWidgets installs (class headers, lower-case headers, the module header).
QSet<QString> Cabeceras_Widgets() {
    QSet<QString> r{QStringLiteral("QtWidgets")};
    for (const QString& f : QDir(QStringLiteral(TEVO_QT_WIDGETS)).entryList(QDir::Files)) r << f;
    return r;
}

bool Es_Widget(const QString& Cabecera, const QSet<QString>& Widgets) {
    if (Cabecera.startsWith(QLatin1String("QtWidgets/"))) return true;
    return Widgets.contains(Cabecera);
}

// Every fault of one file: "file:line: text".
QStringList Comprobar_Fichero(const QString& Raiz, const QString& Fichero, const QSet<QString>& Widgets) {
    static const QRegularExpression kInclude(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    QStringList r;
    const tCapa* regla = Regla_De(Fichero);
    if (!regla) return r;
    QFile f(QDir(Raiz).filePath(Fichero));
    if (!f.open(QIODevice::ReadOnly)) return {Fichero + QStringLiteral(": cannot be read")};
    int linea = 0;
    while (!f.atEnd()) {
        ++linea;
        const QRegularExpressionMatch m = kInclude.match(QString::fromUtf8(f.readLine()));
        if (!m.hasMatch()) continue;
        const QString incluido = m.captured(2).trimmed();
        const QString donde = QStringLiteral("%1:%2: ").arg(Fichero).arg(linea);
        if (m.captured(1) == QLatin1String("<")) {
            if (regla->Sin_Widgets && Es_Widget(incluido, Widgets))
                r << donde + QStringLiteral("<%1> is a widget header; %2 opens no window").arg(incluido, QLatin1String(regla->Nombre));
            continue;
        }
        // Tests may use the shared test support and the tools' schema helpers.
        if (incluido.startsWith(QLatin1String("tests/")) || incluido.startsWith(QLatin1String("tools/"))) {
            if (Fichero.startsWith(QLatin1String("tests/"))) continue;
            r << donde + QStringLiteral("\"%1\" is not part of the program").arg(incluido);
            continue;
        }
        const tCapa* hacia = Capa_De(incluido);
        if (!hacia) {
            // A name without a folder is the file's neighbour; any other must be a layer's.
            if (incluido.contains(QLatin1Char('/')))
                r << donde + QStringLiteral("\"%1\" lies in no layer").arg(incluido);
            continue;
        }
        if (!Puede_Incluir(*regla, *hacia))
            r << donde + QStringLiteral("\"%1\" runs up from %2 to %3")
                             .arg(incluido, QLatin1String(regla->Nombre), QLatin1String(hacia->Nombre));
    }
    return r;
}

const QStringList kCarpetas = {QStringLiteral("platform"), QStringLiteral("base"), QStringLiteral("data"),
                               QStringLiteral("shell"),    QStringLiteral("documents"), QStringLiteral("servertool"),
                               QStringLiteral("catalogues"), QStringLiteral("app"), QStringLiteral("tests"),
                               QStringLiteral("tools"),    QStringLiteral("fuzz"), QStringLiteral("bench")};

QStringList Comprobar_Arbol(const QString& Raiz, int* Ficheros = nullptr) {
    const QSet<QString> widgets = Cabeceras_Widgets();
    QStringList r;
    int n = 0;
    for (const QString& carpeta : kCarpetas) {
        QDirIterator it(QDir(Raiz).filePath(carpeta), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = QDir(Raiz).relativeFilePath(it.next());
            if (ruta.startsWith(QLatin1String("tests/fixtures/"))) continue;
            ++n;
            r << Comprobar_Fichero(Raiz, ruta, widgets);
        }
    }
    if (Ficheros) *Ficheros = n;
    r.sort();
    return r;
}

}  // namespace

class tst_Capas : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QVERIFY2(QDir(QStringLiteral(TEVO_QT_WIDGETS)).exists(QStringLiteral("QWidget")), TEVO_QT_WIDGETS); }

    // The tree as it is.
    void arbol() {
        int ficheros = 0;
        const QStringList faltas = Comprobar_Arbol(QStringLiteral(TEVO_FUENTE), &ficheros);
        QVERIFY2(ficheros > 500, qPrintable(QStringLiteral("only %1 files read").arg(ficheros)));
        QVERIFY2(faltas.isEmpty(), qPrintable(QLatin1Char('\n') + faltas.join(QLatin1Char('\n'))));
    }

    // One planted file in an otherwise empty tree: the check tells it exactly when it should.
    void plantado_data() {
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<QString>("linea");
        QTest::addColumn<bool>("falta");
        QTest::newRow("data takes a shell header") << "data/X.cpp" << "#include \"shell/Avisos.h\"" << true;
        QTest::newRow("data takes a widget") << "data/X.h" << "#include <QWidget>" << true;
        QTest::newRow("base takes the widget module") << "base/X.cpp" << "  #  include <QtWidgets/QLabel>" << true;
        QTest::newRow("base takes the whole module") << "base/X.cpp" << "#include <QtWidgets>" << true;
        QTest::newRow("data takes base") << "data/X.cpp" << "#include \"base/Avisos.h\"" << false;
        QTest::newRow("data takes the engine") << "data/X.cpp" << "#include \"platform/db/Query.h\"" << false;
        QTest::newRow("data takes a grid") << "data/X.cpp" << "#include \"platform/grid/Grid.h\"" << true;
        QTest::newRow("data takes QtCore") << "data/X.cpp" << "#include <QString>" << false;
        QTest::newRow("base takes data") << "base/X.cpp" << "#include \"data/ModuloDatos.h\"" << true;
        QTest::newRow("shell takes a catalogue") << "shell/X.cpp" << "#include \"catalogues/books/Libros.h\"" << true;
        QTest::newRow("shell grids take documents") << "shell/grids/X.cpp" << "#include \"documents/VerMemo.h\"" << true;
        QTest::newRow("catalogues take documents") << "catalogues/books/X.cpp" << "#include \"documents/EditorRtf.h\"" << false;
        QTest::newRow("catalogues take the browser") << "catalogues/movies/X.cpp" << "#include \"platform/web/NavegadorWeb.h\"" << false;
        QTest::newRow("catalogues take the browser's engine") << "catalogues/movies/X.cpp" << "#include \"platform/web/motor/X.h\"" << true;
        QTest::newRow("the shell takes the browser") << "shell/X.cpp" << "#include \"platform/web/NavegadorWeb.h\"" << true;
        QTest::newRow("administration takes a catalogue") << "servertool/X.cpp" << "#include \"catalogues/common/EditarItem.h\"" << true;
        QTest::newRow("documents take the administration") << "documents/X.cpp" << "#include \"servertool/Principal.h\"" << true;
        QTest::newRow("engine takes the grid") << "platform/db/X.cpp" << "#include \"platform/grid/Grid.h\"" << true;
        QTest::newRow("engine takes base") << "platform/db/X.cpp" << "#include \"base/Avisos.h\"" << true;
        QTest::newRow("workbook takes its view") << "platform/sheet/X.cpp" << "#include \"platform/sheet/vista/VistaHoja.h\"" << true;
        QTest::newRow("workbook view takes the workbook") << "platform/sheet/vista/X.cpp" << "#include \"platform/sheet/Libro.h\"" << false;
        QTest::newRow("system takes a widget") << "platform/system/X.cpp" << "#include <QMenu>" << true;
        QTest::newRow("grid takes a widget") << "platform/grid/X.cpp" << "#include <QMenu>" << false;
        QTest::newRow("data suite takes the shell") << "tests/data/tst_X.cpp" << "#include \"shell/FormBase.h\"" << true;
        QTest::newRow("data suite takes a widget") << "tests/data/tst_X.cpp" << "#include <QLabel>" << true;
        QTest::newRow("data suite takes test support") << "tests/data/tst_X.cpp" << "#include \"tests/common/BdPrueba.h\"" << false;
        QTest::newRow("the program takes the tests") << "shell/X.cpp" << "#include \"tests/common/BdPrueba.h\"" << true;
        QTest::newRow("a folder that is no layer") << "data/X.cpp" << "#include \"widgets/Caja.h\"" << true;
        QTest::newRow("a neighbour") << "data/X.cpp" << "#include \"X.h\"" << false;
        QTest::newRow("a line comment") << "data/X.cpp" << "// #include \"shell/Avisos.h\"" << false;
        QTest::newRow("the programs' mains") << "app/main.cpp" << "#include \"catalogues/books/Libros.h\"" << false;
    }
    void plantado() {
        QFETCH(QString, fichero);
        QFETCH(QString, linea);
        QFETCH(bool, falta);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(fichero).path()));
        QFile f(QDir(dir.path()).filePath(fichero));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("// planted\n#pragma once\n\n" + linea.toUtf8() + "\n");
        f.close();
        const QStringList faltas = Comprobar_Arbol(dir.path());
        QCOMPARE(faltas.size(), falta ? 1 : 0);
        if (falta) QVERIFY2(faltas.first().startsWith(fichero + QStringLiteral(":4: ")), qPrintable(faltas.first()));
    }
};

QTEST_GUILESS_MAIN(tst_Capas)
#include "tst_Capas.moc"

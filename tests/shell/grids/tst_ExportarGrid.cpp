// Grid export: a title holding quotes, the separator, markup, an ampersand, a line break and
// accented and euro characters comes back exactly from each kind, read by an independent reader
// (a CSV parser, Qt's XML reader, python3-xlrd for the workbook); a grouped view with its groups
// collapsed writes every record; the kind's extension replaces the chosen one, a name that then
// hits an existing file is asked about, and a file that cannot be written is reported and leaves nothing behind.
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/ModeloGrid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "platform/sheet/EvaluadorFormulas.h"
#include "base/Excepciones.h"
#include "shell/grids/ExportarGrid.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/platform/LibrosGrid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
const QString kTitulo = QStringLiteral("He said \"hi\"; <script>alert(1)</script> & co\nÑandú €");

struct tLista {
    tLibrosGrid Libros;
    tQuery Qry{Libros.Bd(), QStringLiteral("QryLibros")};
    tFuenteDatos Ds;
    QWidget Form;
    tGrid* Grid;
    tVistaTablaGrid* Vista;
    // The eight books, or Generados made by SQLite; in grid mode the view reads them a page at a time.
    explicit tLista(int Generados = 0, bool Modo_Grid = false) {
        if (Generados > 0) {
            Libros.Generar(Generados);
            Preparar_Generados();
        } else {
            Libros.Ocho_Libros();
            Libros.Bd().Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET sTitulo = ? WHERE Id = 1"), {kTitulo});
        }
        Qry.SQL << QStringLiteral("SELECT Id, sTitulo, sAutor, Anio, Precio, fPrestado, FechaCompra, mNotas FROM BdLibros")
                << QStringLiteral("ORDER BY Id");
        Ds.SetDataSet(&Qry);
        Qry.Open();
        Grid = new tGrid(&Form);
        Grid->setObjectName(QStringLiteral("cxGrid"));
        Vista = static_cast<tVistaTablaGrid*>(Grid->CreateView(tTipoVista::Tabla));
        Vista->DataController()->SetGridMode(Modo_Grid);
        Vista->SetDataSource(&Ds);
        Vista->CreateAllItems();
        Vista->GetColumnByFieldName(QStringLiteral("Id"))->SetVisible(false);
    }
    // Years left out here and there; dates as the program stores them, seven of them over and
    // over, and prices of five kinds.
    void Preparar_Generados() {
        Libros.Bd().Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET Precio = (Id % 5) * 1.5, "
                                                "Anio = CASE WHEN Id % 9 = 0 THEN NULL ELSE Anio END"));
        for (int k = 0; k < 7; ++k)
            Libros.Bd().Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET FechaCompra = ? WHERE Id % 7 = ?"),
                                     {QDate(2001, 3, 1).addDays(k * 40), k});
    }
};

// Records of a ";"-separated text with every value in double quotes (quotes doubled inside).
QList<QStringList> Leer_Csv(const QString& Fichero) {
    QFile f(Fichero);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString t = QString::fromUtf8(f.readAll());
    if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
    QList<QStringList> filas;
    QStringList fila;
    QString campo;
    bool comillas = false, hay_campo = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (comillas) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < t.size() && t.at(i + 1) == QLatin1Char('"')) {
                    campo += c;
                    ++i;
                } else {
                    comillas = false;
                }
            } else {
                campo += c;
            }
        } else if (c == QLatin1Char('"')) {
            comillas = true;
            hay_campo = true;
        } else if (c == QLatin1Char(';')) {
            fila << campo;
            campo.clear();
        } else if (c == QLatin1Char('\n')) {
            if (hay_campo || !fila.isEmpty()) fila << campo;
            if (!fila.isEmpty()) filas << fila;
            fila.clear();
            campo.clear();
            hay_campo = false;
        } else if (c != QLatin1Char('\r')) {
            campo += c;  // outside quotes only the separators are expected
        }
    }
    return filas;
}

// The text of each cell element (th/td, or value) by row element (tr, or record), as Qt's XML
// reader gives it.
QList<QStringList> Leer_Xml(const QString& Fichero, const QStringList& Filas, const QStringList& Celdas, QString* Error) {
    QFile f(Fichero);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader r(&f);
    QList<QStringList> filas;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        if (Filas.contains(r.name().toString())) filas.append(QStringList());
        else if (Celdas.contains(r.name().toString()) && !filas.isEmpty())
            filas.last() << r.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    if (r.hasError()) *Error = r.errorString();
    return filas;
}

bool Hay_Xlrd() { return QProcess::execute(QStringLiteral("/usr/bin/python3"), {"-c", "import xlrd"}) == 0; }

// Every sheet's rows as [cell type, value] pairs, as xlrd reads them.
QJsonArray Leer_Xlrd(const QString& Fichero) {
    static const char* const kScript =
        "import sys, json, xlrd\n"
        "b = xlrd.open_workbook(sys.argv[1])\n"
        "print(json.dumps([{'name': s.name, 'rows': [[[c.ctype, c.value] for c in s.row(r)] for r in range(s.nrows)]}"
        " for s in b.sheets()]))\n";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {"-c", kScript, Fichero});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}
}  // namespace

class tst_ExportarGrid : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() {
        Usar_Dialogo_Exportacion({});
        Usar_Apertura_Exportacion({});
    }

    void titulo_hostil_data() {
        QTest::addColumn<int>("Tipo");
        QTest::newRow("text") << int(teTexto);
        QTest::newRow("html") << int(teHtml);
        QTest::newRow("xml") << int(teXml);
        QTest::newRow("excel") << int(teExcel);
    }
    void titulo_hostil() {
        QFETCH(int, Tipo);
        tLista l;
        const QString fichero = m_dir.filePath(QStringLiteral("hostil.") + Extension_Exportacion(Tipo));
        Exportar_Vista(*l.Vista, Tipo, fichero, kTitulo);
        const QStringList cabecera = {l.Vista->Columns(1)->Caption(), l.Vista->Columns(2)->Caption(),
                                      l.Vista->Columns(3)->Caption(), l.Vista->Columns(4)->Caption(),
                                      l.Vista->Columns(5)->Caption(), l.Vista->Columns(6)->Caption(),
                                      l.Vista->Columns(7)->Caption()};
        if (Tipo == teExcel) {
            if (!Hay_Xlrd()) QSKIP("python3-xlrd is not installed (scripts/install-deps.sh installs it)");
            const QJsonArray hojas = Leer_Xlrd(fichero);
            QCOMPARE(hojas.size(), 1);
            const QJsonArray filas = hojas.at(0).toObject().value("rows").toArray();
            QCOMPARE(filas.size(), 9);
            auto celda = [&](int F, int C) { return filas.at(F).toArray().at(C).toArray(); };
            for (int c = 0; c < cabecera.size(); ++c) QCOMPARE(celda(0, c).at(1).toString(), cabecera.at(c));
            QCOMPARE(celda(1, 0).at(1).toString(), kTitulo);               // text
            QCOMPARE(celda(1, 2).at(0).toInt(), 2);                          // number
            QCOMPARE(celda(1, 2).at(1).toDouble(), 1605.0);
            QCOMPARE(celda(1, 3).at(1).toDouble(), 20.5);
            QCOMPARE(celda(1, 4).at(0).toInt(), 4);                          // Boolean
            QCOMPARE(celda(1, 4).at(1).toInt(), 1);
            QCOMPARE(celda(1, 5).at(0).toInt(), 3);                          // date, by its format
            QCOMPARE(celda(1, 5).at(1).toDouble(), Serie_De_Fecha(2010, 12, 20));
            QCOMPARE(celda(6, 6).at(1).toString(), QStringLiteral("O'Neil\r\nx"));
            QCOMPARE(celda(4, 3).at(0).toInt(), 0);                          // a null price: empty
            return;
        }
        QList<QStringList> filas;
        QString error;
        if (Tipo == teTexto)
            filas = Leer_Csv(fichero);
        else if (Tipo == teHtml)
            filas = Leer_Xml(fichero, {"tr"}, {"th", "td"}, &error);
        else
            filas = Leer_Xml(fichero, {"record"}, {"value"}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        if (Tipo == teXml) filas.prepend(cabecera);  // the captions are attributes there
        QCOMPARE(filas.size(), 9);
        QCOMPARE(filas.at(0), cabecera);
        QCOMPARE(filas.at(1).size(), cabecera.size());
        QCOMPARE(filas.at(1).at(0), kTitulo);
        QCOMPARE(filas.at(1).at(6), QStringLiteral("Primera parte"));
        QCOMPARE(filas.at(6).at(6), QStringLiteral("O'Neil\r\nx"));
        QCOMPARE(filas.at(7).at(1), QString());  // a null author
        // Nothing of the title became markup.
        if (Tipo != teTexto) {
            QFile f(fichero);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(!f.readAll().contains("<script>"));
        }
    }

    // A long list in grid mode (read a page at a time, more pages than the window keeps), with
    // dates and prices repeated: every value is written as the grid shows it.
    void modo_grid_como_se_ve_data() {
        QTest::addColumn<int>("Tipo");
        QTest::newRow("text") << int(teTexto);
        QTest::newRow("xml") << int(teXml);
    }
    void modo_grid_como_se_ve() {
        QFETCH(int, Tipo);
        tLista l(1500, true);
        tControladorDatos* dc = l.Vista->DataController();
        const QString fichero = m_dir.filePath(QStringLiteral("largo.") + Extension_Exportacion(Tipo));
        Exportar_Vista(*l.Vista, Tipo, fichero);
        QString error;
        const QList<QStringList> filas =
            Tipo == teTexto ? Leer_Csv(fichero).mid(1) : Leer_Xml(fichero, {"record"}, {"value"}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(filas.size(), 1500);
        const QStringList campos = {"sTitulo", "sAutor", "Anio", "Precio", "fPrestado", "FechaCompra"};
        for (int r = 0; r < 1500; r += 3)  // a step that meets every date and every price
            for (int c = 0; c < campos.size(); ++c) {
                if (campos[c] == "fPrestado") continue;  // a flag's text is the export's own
                tColumnaGrid* col = l.Vista->GetColumnByFieldName(campos[c]);
                const QString visto = l.Vista->Modelo()->Texto_Valor(*col, dc->Valor(r, campos[c]));
                QCOMPARE(filas.at(r).at(c), visto);
            }
        QCOMPARE(dc->Valor(0, QStringLiteral("FechaCompra")).metaType().id(), int(QMetaType::QDate));
        QCOMPARE(filas.at(8).at(2), QString());  // Id 9: no year
        QVERIFY(!filas.at(1).at(5).isEmpty());
    }

    // Groups collapsed on screen: the export still holds every record, group by group.
    void agrupada_contraida_data() {
        QTest::addColumn<int>("Tipo");
        QTest::newRow("text") << int(teTexto);
        QTest::newRow("xml") << int(teXml);
    }
    void agrupada_contraida() {
        QFETCH(int, Tipo);
        tLista l;
        l.Vista->GetColumnByFieldName(QStringLiteral("sAutor"))->SetGroupIndex(0);
        l.Vista->DataController()->FullExpand(false);
        QCOMPARE(l.Vista->RowCount(), 5);
        const QString fichero = m_dir.filePath(QStringLiteral("agrupada.") + Extension_Exportacion(Tipo));
        Exportar_Vista(*l.Vista, Tipo, fichero);
        QString error;
        QList<QStringList> filas = Tipo == teTexto ? Leer_Csv(fichero).mid(1) : Leer_Xml(fichero, {"record"}, {"value"}, &error);
        QCOMPARE(filas.size(), 8);
        QStringList titulos, autores;
        for (const QStringList& f : filas) {
            titulos << f.at(0);
            if (autores.isEmpty() || autores.last() != f.at(1)) autores << f.at(1);
        }
        QCOMPARE(QSet<QString>(titulos.begin(), titulos.end()).size(), 8);
        QVERIFY(titulos.contains(kTitulo) && titulos.contains(QStringLiteral("Zoo")));
        // One run of records per author: the grouping order.
        QCOMPARE(autores.size(), 5);
        QCOMPARE(autores.first(), QString());
    }

    // The menu's export: the kind's extension, the question when that names an existing file,
    // cancelling, and the desktop opening the written file.
    void dialogo_y_apertura() {
        tLista l;
        QStringList abiertos;
        QString elegido;
        Usar_Dialogo_Exportacion([&](QWidget*, const QString& Titulo, const QString& Filtro, const QString& Ext) {
            [&] {
                QCOMPARE(Titulo, QStringLiteral("Select the export file"));
                QCOMPARE(Filtro, QStringLiteral("Html files (*.htm *.html)"));
                QCOMPARE(Ext, QStringLiteral("html"));
            }();
            return elegido;
        });
        Usar_Apertura_Exportacion([&](const QString& F) { abiertos << F; });
        Exportar_Datos_cxGrid(l.Grid, teHtml);  // cancelled
        QVERIFY(abiertos.isEmpty());
        elegido = m_dir.filePath(QStringLiteral("libros.htm"));
        const QString html = m_dir.filePath(QStringLiteral("libros.html"));
        {
            // The export says where it wrote the file and offers to open it.
            tGrabadorAvisos avisos({true});
            Exportar_Datos_cxGrid(l.Grid, teHtml);
            QCOMPARE(avisos.Avisos.size(), 1);
            QVERIFY2(avisos.Avisos.at(0).Mensaje.contains(QDir::toNativeSeparators(html)),
                     qPrintable(avisos.Avisos.at(0).Mensaje));
        }
        QCOMPARE(abiertos, QStringList{html});
        QVERIFY(QFileInfo::exists(html) && !QFileInfo::exists(elegido));
        // Again: libros.html is there now, and the dialog only asked about libros.htm.
        {
            tGrabadorAvisos avisos({false});
            Exportar_Datos_cxGrid(l.Grid, teHtml);
            QCOMPARE(avisos.Avisos.size(), 1);
            QVERIFY(avisos.Avisos.at(0).Mensaje.contains(QStringLiteral("already exists")));
        }
        QCOMPARE(abiertos.size(), 1);
        // Written, and not opened when the user says no.
        {
            tGrabadorAvisos avisos({true, false});
            Exportar_Datos_cxGrid(l.Grid, teHtml);
            QCOMPARE(avisos.Avisos.size(), 2);
        }
        QCOMPARE(abiertos.size(), 1);
    }

    void fichero_imposible() {
        tLista l;
        const QString fichero = m_dir.filePath(QStringLiteral("no-such-folder/libros.txt"));
        QVERIFY_THROWS_EXCEPTION(EErrorEntradaSalida, Exportar_Vista(*l.Vista, teTexto, fichero));
        QVERIFY(!QFileInfo::exists(fichero));
    }
};

QTEST_MAIN(tst_ExportarGrid)
#include "tst_ExportarGrid.moc"

// Grid reports: the question above 4,000 records (4,000 print without asking, 4,001 ask and "no"
// prints nothing), the after-scroll handler kept away while the report reads the rows and given
// back, the page header and footer texts, and saving as PDF: the overwrite question, a cancelled
// dialog leaving the stored folder alone, and a folder too long to store refused, never cut.
#include "platform/db/Conexion.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "platform/report/Informe.h"
#include "base/Configuracion.h"
#include "base/Version.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/InformesGrid.h"
#include "shell/AbridorEscritorio.h"
#include "shell/EstilosImpresion.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"
#include "tests/platform/LibrosGrid.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

namespace {
// The file's name typed into the dialog's name box, as a user types it: selectFile() leaves the
// box alone while it has the focus, which it takes once the dialog is active, and the dialog
// then would not close on its empty name (the test waiting on it for good).
void Escribir_Nombre(QFileDialog* D, const QString& Ruta) {
    auto* nombre = D->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(nombre);
    nombre->setText(Ruta);
}

struct tLista {
    tLibrosGrid Libros;
    tQuery Qry{Libros.Bd(), QStringLiteral("QryLibros")};
    tQuery Aux{Libros.Bd(), QStringLiteral("QryAux")};
    tFuenteDatos Ds;
    QWidget Form;
    tGrid* Grid;
    tInfocxGrid* Info;
    int Scrolls = 0;
    explicit tLista(int N) {
        Libros.Generar(N);
        Qry.SQL << QStringLiteral("SELECT Id, sTitulo, sAutor FROM BdLibros") << QStringLiteral("ORDER BY sTitulo");
        Ds.SetDataSet(&Qry);
        Qry.Open();
        Qry.AfterScroll = [this](tDataset&) { ++Scrolls; };
        Grid = new tGrid(&Form);
        Grid->setObjectName(QStringLiteral("cxGrid"));
        tVistaGrid* v = Grid->CreateView(tTipoVista::Tabla);
        v->DataController()->SetGridMode(true);
        v->SetDataSource(&Ds);
        v->CreateAllItems();
        Reiniciar_UtilDevExpress();
        Inicializar_UtilDevExpress(&Aux, nullptr, nullptr, nullptr, nullptr, nullptr);
        Info = new tInfocxGrid(&Form, Grid);
        Info->Grid = Grid;
        Info->Caption = QStringLiteral("Books");
        Info->Texto_Cabecera = [] { return QStringLiteral("My header"); };
        Info->Texto_Pie = [] { return QStringLiteral("My footer"); };
    }
    ~tLista() { Reiniciar_UtilDevExpress(); }
};
}  // namespace

class tst_InformesGrid : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    QList<QUrl> m_abiertas;  // what the desktop was asked to open

   public Q_SLOTS:
    void Abrir(const QUrl& Url) { m_abiertas << Url; }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        m_programa = Nueva_Carpeta_Programa_Prueba();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Abrir");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void pregunta_registros_data() {
        QTest::addColumn<int>("Registros");
        QTest::addColumn<int>("Respuesta");  // -1: no question may come; 0 no; 1 yes
        QTest::addColumn<bool>("Impreso");
        QTest::newRow("4,000: no question") << 4000 << -1 << true;
        QTest::newRow("4,001: no") << 4001 << 0 << false;
        QTest::newRow("4,001: yes") << 4001 << 1 << true;
    }
    // Printed at once (no dialog) into a PDF printer: the file is there exactly when it went ahead.
    void pregunta_registros() {
        QFETCH(int, Registros);
        QFETCH(int, Respuesta);
        QFETCH(bool, Impreso);
        tLista l(Registros);
        const QString pdf = m_programa->filePath(QStringLiteral("grid.pdf"));
        QFile::remove(pdf);
        tImpresoraInforme impresora;
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        impresora.Poner_Impresora(std::move(p));
        // Without a scripted answer a box is answered by its default (no): the file would be missing.
        tGrabadorAvisos avisos;
        if (Respuesta >= 0) avisos.Responder(Respuesta == 1);
        const auto handler = l.Qry.AfterScroll;
        const int scrolls = l.Scrolls;
        Informe_cxGrid(l.Grid, &impresora, QString(), true);
        QCOMPARE(QFileInfo::exists(pdf), Impreso);
        if (Respuesta >= 0)
            QCOMPARE(avisos.Textos.value(0), QStringLiteral("This database currently contains %1 available records.\n\nDo you want to build the report now?")
                                   .arg(QLocale().toString(Registros)));
        // The handler came back, and it never ran while the rows were read.
        QVERIFY(bool(l.Qry.AfterScroll));
        QCOMPARE(l.Scrolls, scrolls);
        l.Qry.AfterScroll(l.Qry);
        QCOMPARE(l.Scrolls, scrolls + 1);
    }

    // Without a printer of its own or given, the report does nothing.
    void sin_impresora() {
        tLista l(3);
        l.Info->Impresora = nullptr;
        Informe_cxGrid(l.Grid, nullptr, QString(), true);
        QVERIFY(bool(l.Qry.AfterScroll));
    }

    void cabecera_pie_data() {
        QTest::addColumn<QString>("Nivel");
        QTest::addColumn<QString>("Izquierda");
        QTest::newRow("caption of the object") << "" << "Books";
        QTest::newRow("caption of the level") << "Books (table)" << "Books (table)";
        QTest::newRow("level named by its kind") << "Table" << "Books (table)";
        QTest::newRow("cards") << "Cards" << "Books (cards)";
    }
    void cabecera_pie() {
        QFETCH(QString, Nivel);
        QFETCH(QString, Izquierda);
        tLista l(1);
        l.Grid->ActiveLevel()->SetCaption(Nivel);
        tImpresoraInforme impresora;
        tDisenoInforme d;
        Preparar_Informe(&impresora, l.Grid, QString(), true, d);
        QCOMPARE(d.Titulo, QStringLiteral("Books"));
        QCOMPARE(d.Cabecera.Izquierda, Izquierda);
        QCOMPARE(d.Cabecera.Derecha, QStringLiteral("My header"));
        QCOMPARE(d.Pie.Izquierda, QStringLiteral("My footer"));
        QCOMPARE(d.Pie.Centro, QStringLiteral("Page[Page # of Pages #]"));
        QVERIFY(!d.Pie.Derecha.isEmpty());
        QCOMPARE(Expandir_Macros(d.Pie.Centro, 2, 7), QStringLiteral("Page 2 of 7"));
        // A component's title goes into the page header's left part instead.
        Preparar_Informe(&impresora, l.Grid, QStringLiteral("Sheet"), false, d);
        QCOMPARE(d.Titulo, QString());
        QCOMPARE(d.Cabecera.Izquierda, QStringLiteral("Sheet"));
        QCOMPARE(d.Cabecera.Derecha, QStringLiteral("My header"));
    }

    void textos_configuracion() {
        Opciones.fTextoCabecera = 1;
        Opciones.sTextoCabecera = QStringLiteral("Mine");
        Opciones.fTextoPie = 1;
        Opciones.sTextoPie = QStringLiteral("Foot");
        QCOMPARE(Texto_Cabecera_Informe(), QStringLiteral("Mine"));
        QCOMPARE(Texto_Pie_Informe(), QStringLiteral("Foot"));
        Opciones.fTextoCabecera = 0;
        Opciones.fTextoPie = 0;
        QCOMPARE(Texto_Cabecera_Informe(), Titulo_Version_Modo(false));
        QCOMPARE(Texto_Pie_Informe(), QString());
    }

    void grabar_pdf_data() {
        QTest::addColumn<bool>("Existe");
        QTest::addColumn<int>("Respuesta");  // -1: no question; 0 no; 1 yes
        QTest::addColumn<bool>("Cancelar");
        QTest::addColumn<bool>("Carpeta_Larga");
        QTest::addColumn<int>("Resultado");
        QTest::newRow("new file") << false << -1 << false << false << int(tResultadoPdf::Hecho);
        QTest::newRow("existing: no") << true << 0 << false << false << int(tResultadoPdf::Rechazado);
        QTest::newRow("existing: yes") << true << 1 << false << false << int(tResultadoPdf::Hecho);
        QTest::newRow("dialog cancelled") << false << -1 << true << false << int(tResultadoPdf::Cancelado);
        QTest::newRow("folder too long") << false << -1 << false << true << int(tResultadoPdf::Hecho);
    }
    void grabar_pdf() {
        QFETCH(bool, Existe);
        QFETCH(int, Respuesta);
        QFETCH(bool, Cancelar);
        QFETCH(bool, Carpeta_Larga);
        QFETCH(int, Resultado);
        QTemporaryDir dir;
        QString carpeta = dir.path();
        if (Carpeta_Larga) {
            carpeta += QLatin1Char('/') + QString(200, QLatin1Char('a')) + QLatin1Char('/') + QString(100, QLatin1Char('b'));
            QVERIFY(QDir().mkpath(carpeta));
        }
        const QString pdf = carpeta + QStringLiteral("/report.pdf");
        if (Existe) {
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        Opciones.sDirPdf = QStringLiteral("/before");
        tInforme inf;
        tPaginaInforme p;
        p.Texto(QRect(100, 100, 1000, 50), QStringLiteral("Hello"), p.Indice_Fuente({}));
        inf.Anadir_Pagina(p);
        Responder_Modal_De<QFileDialog>([&](QFileDialog* D) {
            if (Cancelar) return D->reject();
            Escribir_Nombre(D, pdf);
            static_cast<QDialog*>(D)->accept();
        });
        tGrabadorAvisos avisos;
        if (Respuesta >= 0) avisos.Responder(Respuesta == 1);
        m_abiertas.clear();
        QCOMPARE(int(Grabar_Pdf_Informe(nullptr, inf)), Resultado);
        // A saved file is opened in the desktop's viewer; nothing else is.
        QCOMPARE(m_abiertas.size(), Resultado == int(tResultadoPdf::Hecho) ? 1 : 0);
        if (!m_abiertas.isEmpty())
            QCOMPARE(QFileInfo(m_abiertas.first().toLocalFile()).canonicalFilePath(), QFileInfo(pdf).canonicalFilePath());
        const QString aviso = avisos.Textos.join(QLatin1Char('\n'));
        QFile f(pdf);
        const QByteArray hecho = f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
        QCOMPARE(hecho, Resultado == int(tResultadoPdf::Hecho) ? QByteArray("%PDF-") : Existe ? QByteArray("old") : QByteArray());
        if (Respuesta >= 0) QVERIFY2(aviso.startsWith(QStringLiteral("The selected PDF file already exists:")), qPrintable(aviso));
        if (Carpeta_Larga) QVERIFY2(aviso.contains(QStringLiteral("too long")), qPrintable(aviso));
        const bool guarda = !Cancelar && !Carpeta_Larga;
        QCOMPARE(Opciones.sDirPdf.Texto(), guarda ? QDir::toNativeSeparators(carpeta) : QStringLiteral("/before"));
    }

    // Books > Reports on the program's print styles (A4 portrait current): columns whose
    // content does not fit the portrait page are printed on the same paper's landscape style,
    // the title whole, and the preview marks that style; content that fits stays portrait. The
    // turn is the report's alone: the current style stays portrait, so the next report, whose
    // columns fit, is upright again.
    void apaisado_por_contenido_data() {
        QTest::addColumn<int>("Largo_Titulo");
        QTest::addColumn<bool>("Apaisado");
        QTest::newRow("fits portrait") << 0 << false;
        QTest::newRow("too wide for portrait") << 150 << true;
    }
    void apaisado_por_contenido() {
        QFETCH(int, Largo_Titulo);
        QFETCH(bool, Apaisado);
        tLista l(3);
        const QVariant original = l.Libros.Bd().Conexion().Valor(QStringLiteral("SELECT sTitulo FROM BdLibros WHERE Id = 2"));
        QString titulo;
        if (Largo_Titulo > 0) {
            while (titulo.size() < Largo_Titulo) titulo += QStringLiteral("A Beginner's Guide to the Northern Coasts ");
            titulo = titulo.left(Largo_Titulo).trimmed();
            l.Libros.Bd().Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET sTitulo = ? WHERE Id = 2"), {titulo});
            l.Qry.Refresh();
        }
        tEstilosImpresion estilos;
        QCOMPARE(estilos.Estilo_Actual().Orientacion, QPageLayout::Portrait);
        const int vertical = estilos.Actual();
        tImpresoraInforme impresora;
        impresora.Estilos = &estilos;
        const auto imprimir = [&](const QString& Pdf) {
            QFile::remove(Pdf);
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(Pdf);
            QPrinter* impreso = p.get();
            impresora.Poner_Impresora(std::move(p));
            Informe_cxGrid(l.Grid, &impresora, QString(), true);
            return impreso->pageLayout().orientation();
        };
        const QString pdf = m_programa->filePath(QStringLiteral("estilo.pdf"));
        QCOMPARE(imprimir(pdf), Apaisado ? QPageLayout::Landscape : QPageLayout::Portrait);
        QVERIFY(QFileInfo::exists(pdf));
        QCOMPARE(estilos.Actual(), vertical);
        // The preview marks the style the report is laid out on.
        int marcado = -1;
        Registrar_Previsualizador([&marcado](std::shared_ptr<tInforme> I, bool) { marcado = I->Estilo_Actual(); });
        const auto sin_vista = qScopeGuard([] { Registrar_Previsualizador(nullptr); });
        Informe_cxGrid(l.Grid, &impresora, QString(), false);
        QVERIFY(marcado >= 0 && marcado < int(estilos.Estilos().size()));
        QCOMPARE(estilos.Estilos().at(size_t(marcado)).Orientacion, Apaisado ? QPageLayout::Landscape : QPageLayout::Portrait);
        QCOMPARE(estilos.Estilos().at(size_t(marcado)).Papel, QPageSize::A4);
        QCOMPARE(estilos.Actual(), vertical);
        // The next report, whose columns fit, is upright.
        l.Libros.Bd().Ejecutar_Sql(QStringLiteral("UPDATE BdLibros SET sTitulo = ? WHERE Id = 2"), {original});
        l.Qry.Refresh();
        QCOMPARE(imprimir(m_programa->filePath(QStringLiteral("despues.pdf"))), QPageLayout::Portrait);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (titulo.isEmpty() || pdftotext.isEmpty()) return;
        QProcess texto;
        texto.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(texto.waitForFinished(60000));
        const QString leido = QString::fromUtf8(texto.readAllStandardOutput());
        QVERIFY2(leido.contains(titulo), qPrintable(leido));
    }

    // A saved PDF is handed to the desktop's viewer; where no program shows it (no opener, or
    // one that finds no viewer), the user learns where the file was written, as news and not
    // as an error: it is saved.
    void pdf_sin_visor_data() {
        QTest::addColumn<QString>("Guion");  // the desktop opener's body; empty: no opener at all
        QTest::addColumn<bool>("Avisado");
        QTest::newRow("viewer") << "exit 0" << false;
        QTest::newRow("no viewer") << "exit 3" << true;
        QTest::newRow("no opener") << "" << true;
    }
    void pdf_sin_visor() {
        QFETCH(QString, Guion);
        QFETCH(bool, Avisado);
        QTemporaryDir bin;
        const QString recibido = bin.filePath(QStringLiteral("recibido.txt"));
        if (!Guion.isEmpty()) {
            QFile f(bin.filePath(QStringLiteral("xdg-open")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n%2\n").arg(recibido, Guion).toUtf8());
            f.close();
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        // The program's own opener of files, as the program installs it.
        Instalar_Abridor_Escritorio();
        const auto fin = qScopeGuard([this] { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Abrir"); });
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("my report.pdf"));
        tInforme inf;
        tPaginaInforme p;
        p.Texto(QRect(100, 100, 1000, 50), QStringLiteral("Hello"), p.Indice_Fuente({}));
        inf.Anadir_Pagina(p);
        Responder_Modal_De<QFileDialog>([&](QFileDialog* D) {
            Escribir_Nombre(D, pdf);
            static_cast<QDialog*>(D)->accept();
        });
        tGrabadorAvisos avisos;
        const QByteArray ruta = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
        const tResultadoPdf r = Grabar_Pdf_Informe(nullptr, inf);
        qputenv("PATH", ruta);
        QCOMPARE(int(r), int(tResultadoPdf::Hecho));
        QVERIFY(QFileInfo::exists(pdf));
        if (Avisado) {
            QTRY_COMPARE(avisos.Avisos.size(), 1);
            QCOMPARE(int(avisos.Avisos[0].Tipo), int(taInformacion));
            QVERIFY2(avisos.Avisos[0].Mensaje.contains(QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath())),
                     qPrintable(avisos.Avisos[0].Mensaje));
        } else {
            QTRY_VERIFY(QFileInfo(recibido).size() > 0);
            QTest::qWait(200);
            QVERIFY2(avisos.Avisos.isEmpty(), qPrintable(avisos.Textos.join(QLatin1Char('\n'))));
        }
    }
};

QTEST_MAIN(tst_InformesGrid)
#include "tst_InformesGrid.moc"

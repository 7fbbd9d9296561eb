// The software editor on an empty database of each engine: a program saved with only its name
// (and an empty or blank name refused), the year as typed and pasted, a copy keeping the serial
// number and the registration key, the key stored and shown but never written to the log,
// names typed into the program's own lookups creating their records, the additional page's
// mark, and the software list's record commands opening the editor with its filters.
#include "catalogues/software/EditarPrograma.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "shell/ComunImagenes.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "shell/MensajesVentana.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/DialogoPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QAction>
#include <QLoggingCategory>
#include <QMutex>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// The software list as the module window leaves it: ordered by name, on its first program.
void Abrir_Lista(TFormModuloDatos& m) {
    if (m.QryProgramas->Active()) m.QryProgramas->Close();
    m.QryProgramas->SQL = QStringList{QStringLiteral("select * from BdProgramas"), QStringLiteral("order by sNombre")};
    m.QryProgramas->Open();
}

// Runs the editor for a command while Paso drives the dialog once it is shown; a step that
// failed half-way does not leave the dialog open.
bool Con_Dialogo(TFormEditarPrograma& E, int Modo, bool Copiar, std::function<void(TFormEditarPrograma*)> Paso) {
    return Con_Dialogo_De<TFormEditarPrograma>([&] { return E.Editar_Registro(Modo, Copiar); }, Paso);
}

// Every message any category writes while it lives, with every category switched on.
class tRegistroMensajes {
   public:
    tRegistroMensajes() {
        s_mensajes.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        m_anterior = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& Texto) {
            QMutexLocker l(&s_mutex);
            s_mensajes << Texto;
        });
    }
    ~tRegistroMensajes() {
        qInstallMessageHandler(m_anterior);
        QLoggingCategory::setFilterRules(QString());
    }
    QStringList Mensajes() const {
        QMutexLocker l(&s_mutex);
        return s_mensajes;
    }

   private:
    static inline QStringList s_mensajes;
    static inline QMutex s_mutex;
    QtMessageHandler m_anterior = nullptr;
};
}  // namespace

class tst_EditarPrograma : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }
    void init() {
        Opciones.fVerDatosBorrado = 0;
        Opciones.fConfirmarBorrado = 0;
    }

    // The name is all a program needs: the accept button waits for it, a blank one is refused
    // on the data page, and with a name the record is posted with every other field empty.
    void solo_nombre_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("guardado");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " name")) << m << "Inkscape" << true;
            QTest::newRow(qPrintable(m + " blank")) << m << "   " << false;
            QTest::newRow(qPrintable(m + " empty")) << m << "" << false;
        }
    }
    void solo_nombre() {
        MODULO(p);
        QFETCH(QString, nombre);
        QFETCH(bool, guardado);
        Abrir_Lista(m);
        TFormEditarPrograma e;
        tGrabadorAvisos avisos;
        const bool ok = Con_Dialogo(e, 2, false, [&](TFormEditarPrograma* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("New program"));
            QCOMPARE(d->edNombre->objectName(), QStringLiteral("edNombre"));
            QVERIFY(!d->BtnAceptar->isEnabled());
            QCOMPARE(d->PageControl->currentWidget(), d->tsDatos);
            d->edNombre->Escribir_Texto(nombre);
            QCOMPARE(d->BtnAceptar->isEnabled(), !nombre.isEmpty());
            // Accepting from another page: a refused name brings the data page back.
            d->PageControl->setCurrentWidget(d->tsAdicional);
            d->BtnAceptarClick();
            if (d->isVisible()) QCOMPARE(d->PageControl->currentWidget(), d->tsDatos);
        });
        QCOMPARE(ok, guardado);
        QCOMPARE(avisos.Cuantos(QStringLiteral("This field cannot be empty")), guardado ? 0 : 1);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdProgramas")).toInt(), guardado ? 1 : 0);
        if (!guardado) return;
        tQuery q(*m.DbBds, QStringLiteral("QryPrueba"));
        q.SQL = QStringList{QStringLiteral("select * from BdProgramas")};
        q.Open();
        QCOMPARE(q.FieldByName("sNombre").AsString(), nombre);
        QCOMPARE(q.FieldByName("pPropiedad").AsInteger(), 1);
        for (const char* c : {"sVersion", "sCodigo", "sNumSerie", "Anio", "pTipoPrograma", "pFabricante", "pPlataforma",
                              "pTipoLicencia", "pGrupo", "pTipoSoporte", "NumDiscos", "FechaCompra", "PrecioCompra",
                              "pIdioma", "pUbicacion", "pPath", "sFichero", "mClaveRegistro", "Imagen"})
            QVERIFY2(q.FieldByName(QLatin1String(c)).IsNull(), c);
        QVERIFY(!q.FieldByName("FechaCreacion").IsNull());
        q.Close();
        // The list shows the new program at once.
        QVERIFY(m.QryProgramas->Locate("sNombre", {nombre}));
    }

    // The year as the user types or pastes it: four digits at most, no sign, nothing else.
    void anio_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("pegado");
        QTest::addColumn<QVariant>("anio");
        QTest::newRow("four digits") << "1999" << false << QVariant(1999);
        QTest::newRow("a fifth digit") << "20245" << false << QVariant(2024);
        QTest::newRow("minus sign") << "-1999" << false << QVariant(1999);
        QTest::newRow("plus sign") << "+2001" << false << QVariant(2001);
        QTest::newRow("a letter") << "19x8" << false << QVariant(198);
        QTest::newRow("nothing") << "" << false << QVariant();
        QTest::newRow("pasted digits") << "1984" << true << QVariant(1984);
        QTest::newRow("pasted with a sign") << "-1984" << true << QVariant();
        QTest::newRow("pasted, too long") << "19845" << true << QVariant(1984);
    }
    void anio() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        QFETCH(QString, texto);
        QFETCH(bool, pegado);
        QFETCH(QVariant, anio);
        Abrir_Lista(m);
        TFormEditarPrograma e;
        QVERIFY(Con_Dialogo(e, 2, false, [&](TFormEditarPrograma* d) {
            d->edNombre->Escribir_Texto(QStringLiteral("Year test"));
            d->edAnio->setFocus();
            if (pegado)
                d->edAnio->insert(texto);
            else
                QTest::keyClicks(d->edAnio, texto);
            d->BtnAceptarClick();
        }));
        const QVariant guardado = p.Valor(QStringLiteral("SELECT Anio FROM BdProgramas"));
        if (anio.isValid())
            QCOMPARE(guardado.toInt(), anio.toInt());
        else
            QVERIFY(guardado.isNull());
    }

    // A copy is the same program under a new key: serial number and registration key come
    // along, the loan does not.
    void copia_data() { Motores(); }
    void copia() {
        MODULO(p);
        const qint64 plataforma = p.Insertar(QStringLiteral("INSERT INTO BdPlataformas (sNombre) VALUES (?)"), {"Linux"});
        const QString clave = QStringLiteral("QX7P-2M4K-\nLINE TWO ñ 'quoted'");
        const qint64 origen = p.Insertar(
            QStringLiteral("INSERT INTO BdProgramas (sNombre, sVersion, sNumSerie, Anio, pPlataforma, mClaveRegistro, "
                           "fPrestado, VecesPrestado, FechaPrestamo, pPropiedad) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {"Blender", "4.1", "SN-0042", 2024, plataforma, clave, true, 2, QDate(2026, 1, 2), 2});
        p.Insertar(QStringLiteral("INSERT INTO BdBlobs (TipoBlob, pFuncion, pRegistro, sNombre, Blob) VALUES (?, ?, ?, ?, ?)"),
                   {2, 5, origen, QString(), QByteArray("hoja")});
        Abrir_Lista(m);
        TFormEditarPrograma e;
        QVERIFY(Con_Dialogo(e, 2, true, [&](TFormEditarPrograma* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Copy program"));
            // A copy carries its name: it may be accepted at once.
            QVERIFY(d->BtnAceptar->isEnabled());
            QCOMPARE(d->mClaveRegistro->toPlainText(), clave);
            QCOMPARE(d->luPlataforma->currentText(), QStringLiteral("Linux"));
            d->BtnAceptarClick();
        }));
        const qint64 copia = p.Valor(QStringLiteral("SELECT MAX(Id) FROM BdProgramas")).toLongLong();
        QVERIFY(copia != origen);
        tQuery q(*m.DbBds, QStringLiteral("QryPrueba"));
        q.SQL = QStringList{QStringLiteral("select * from BdProgramas where Id = ") + QString::number(copia)};
        q.Open();
        QCOMPARE(q.FieldByName("sNombre").AsString(), QStringLiteral("Blender"));
        QCOMPARE(q.FieldByName("sVersion").AsString(), QStringLiteral("4.1"));
        QCOMPARE(q.FieldByName("sNumSerie").AsString(), QStringLiteral("SN-0042"));
        QCOMPARE(q.FieldByName("Anio").AsInteger(), 2024);
        QCOMPARE(q.FieldByName("pPlataforma").AsInteger(), plataforma);
        QCOMPARE(q.FieldByName("mClaveRegistro").AsString(), clave);
        QCOMPARE(q.FieldByName("pPropiedad").AsInteger(), 2);
        QCOMPARE(q.FieldByName("fPrestado").AsBoolean(), false);
        QVERIFY(q.FieldByName("FechaPrestamo").IsNull());
        QCOMPARE(q.FieldByName("VecesPrestado").AsInteger(), 0);
        q.Close();
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdBlobs WHERE pRegistro = ?"), {copia}).toInt(), 1);
    }

    // The registration key is the user's catalogue data: typed, stored exactly, shown again in
    // view mode, and nothing the program logs meanwhile (every category on) carries it.
    void clave_registro_data() { Motores(); }
    void clave_registro() {
        MODULO(p);
        const QString clave = QStringLiteral("ZK9R-77TQ-SECRET-4411");
        Abrir_Lista(m);
        TFormEditarPrograma e;
        QStringList mensajes;
        {
            tRegistroMensajes registro;
            QVERIFY(Con_Dialogo(e, 2, false, [&](TFormEditarPrograma* d) {
                d->edNombre->Escribir_Texto(QStringLiteral("Krita"));
                d->PageControl->setCurrentWidget(d->tsAdicional);
                d->mClaveRegistro->setFocus();
                d->mClaveRegistro->setPlainText(clave);
                d->BtnAceptarClick();
            }));
            // Edited again, so the key also travels through an update.
            QVERIFY(m.QryProgramas->Locate("sNombre", {QStringLiteral("Krita")}));
            QVERIFY(Con_Dialogo(e, 1, false, [&](TFormEditarPrograma* d) {
                QCOMPARE(d->mClaveRegistro->toPlainText(), clave);
                d->mClaveRegistro->setPlainText(clave + QStringLiteral("-B"));
                d->BtnAceptarClick();
            }));
            mensajes = registro.Mensajes();
        }
        QCOMPARE(p.Valor(QStringLiteral("SELECT mClaveRegistro FROM BdProgramas")).toString(), clave + QStringLiteral("-B"));
        // The log did speak (the statements), only never the key.
        QVERIFY(!mensajes.isEmpty());
        for (const QString& t : mensajes) QVERIFY2(!t.contains(QLatin1String("SECRET")), qPrintable(t));
        QVERIFY(m.QryProgramas->Locate("sNombre", {QStringLiteral("Krita")}));
        bool visto = false;
        Con_Dialogo(e, 0, false, [&](TFormEditarPrograma* d) {
            visto = true;
            QCOMPARE(d->mClaveRegistro->toPlainText(), clave + QStringLiteral("-B"));
            QVERIFY(d->mClaveRegistro->isReadOnly());
            QVERIFY(Pestana_Marcada(d->PageControl, d->PageControl->indexOf(d->tsAdicional)));
        });
        QVERIFY(visto);
    }

    // A name typed into one of the program's lookups that its list lacks is created through that
    // list's own dialog, and the program takes it.
    void nombre_nuevo_en_combo_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<int>("funcion");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " program type")) << m << "luTipoPrograma" << "pTipoPrograma" << "BdTipoPrograma" << 0;
            QTest::newRow(qPrintable(m + " platform")) << m << "luPlataforma" << "pPlataforma" << "BdPlataformas" << 0;
            QTest::newRow(qPrintable(m + " licence type")) << m << "luTipoLicencia" << "pTipoLicencia" << "BdTipoLicencia" << 0;
            QTest::newRow(qPrintable(m + " storage type")) << m << "luTipoSoporte" << "pTipoSoporte" << "BdTipoSoporte" << 0;
            QTest::newRow(qPrintable(m + " manufacturer")) << m << "luFabricante" << "pFabricante" << "BdAgenda" << 35;
            QTest::newRow(qPrintable(m + " group")) << m << "luGrupo" << "pGrupo" << "BdGrupos" << 23;
        }
    }
    void nombre_nuevo_en_combo() {
        MODULO(p);
        QFETCH(QString, combo);
        QFETCH(QString, campo);
        QFETCH(QString, tabla);
        QFETCH(int, funcion);
        Abrir_Lista(m);
        TFormEditarPrograma e;
        const QString nombre = QStringLiteral("Northwind %1").arg(combo);
        QString caption;
        Con_Dialogo(e, 2, false, [&](TFormEditarPrograma* d) {
            d->edNombre->Escribir_Texto(QStringLiteral("Typed lookups"));
            auto* lu = d->findChild<tDBLookupComboBox*>(combo);
            QVERIFY(lu && lu->OnNewLookupDisplayText);
            Responder_Modal([&](QWidget* W) {
                caption = W->windowTitle();
                if (auto* b = W->findChild<QPushButton*>(QStringLiteral("BtnAceptar"))) b->click();
            });
            lu->OnNewLookupDisplayText(*lu, nombre);
            QCOMPARE(lu->currentText(), nombre);
            d->BtnAceptar->click();
        });
        QVERIFY(caption.startsWith(QLatin1String("New ")));
        const qint64 id = p.Valor(QStringLiteral("SELECT Id FROM %1 WHERE sNombre = ?").arg(tabla), {nombre}).toLongLong();
        QVERIFY(id > 0);
        if (funcion)
            QCOMPARE(p.Valor(QStringLiteral("SELECT pFuncion FROM %1 WHERE Id = ?").arg(tabla), {id}).toInt(), funcion);
        QCOMPARE(p.Valor(QStringLiteral("SELECT %1 FROM BdProgramas WHERE sNombre = 'Typed lookups'").arg(campo)).toLongLong(),
                 id);
    }

    // The additional page is marked by what it shows: purchase, rating, language, media, discs
    // and the registration key; the data page's fields do not mark it.
    void marca_adicional_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("marcada");
        QTest::newRow("nothing") << "" << QVariant() << false;
        QTest::newRow("version only") << "sVersion" << QVariant("1.0") << false;
        QTest::newRow("registration key") << "mClaveRegistro" << QVariant("K-1") << true;
        QTest::newRow("discs") << "NumDiscos" << QVariant(3) << true;
        QTest::newRow("purchase date") << "FechaCompra" << QVariant(QDate(2025, 5, 1)) << true;
        QTest::newRow("price") << "PrecioCompra" << QVariant(19.5) << true;
        QTest::newRow("language") << "pIdioma" << QVariant(-1) << true;
    }
    void marca_adicional() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(bool, marcada);
        // -1 stands for a language made here.
        if (valor == QVariant(-1))
            valor = p.Insertar(QStringLiteral("INSERT INTO BdIdiomas (sNombre) VALUES (?)"), {"Welsh"});
        if (campo.isEmpty())
            p.Insertar(QStringLiteral("INSERT INTO BdProgramas (sNombre) VALUES (?)"), {"Marked"});
        else
            p.Insertar(QStringLiteral("INSERT INTO BdProgramas (sNombre, %1) VALUES (?, ?)").arg(campo), {"Marked", valor});
        Abrir_Lista(m);
        TFormEditarPrograma e;
        bool visto = false;
        Con_Dialogo(e, 0, false, [&](TFormEditarPrograma* d) {
            visto = true;
            QCOMPARE(Pestana_Marcada(d->PageControl, d->PageControl->indexOf(d->tsAdicional)), marcada);
        });
        QVERIFY(visto);
    }

    // The software list's record commands run the editor; a new program starts with the
    // program type, group and manufacturer the list filters by, and is in my collection.
    void lista_de_programas() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        Registrar_Editor_Programas();
        const qint64 tipo = p.Insertar(QStringLiteral("INSERT INTO BdTipoPrograma (sNombre) VALUES (?)"), {"Editor"});
        const qint64 grupo = p.Insertar(QStringLiteral("INSERT INTO BdGrupos (sNombre, pFuncion) VALUES (?, ?)"),
                                        {"Graphics", 23});
        const qint64 fabricante = p.Insertar(QStringLiteral("INSERT INTO BdAgenda (sNombre, pFuncion) VALUES (?, ?)"),
                                             {"Acme Soft", 35});
        p.Insertar(QStringLiteral("INSERT INTO BdProgramas (sNombre) VALUES (?)"), {"Gnumeric"});
        class tListaFiltrada : public tFormMdiProvisional {
           public:
            using tFormMdiProvisional::tFormMdiProvisional;
            QMap<QString, QVariant> Claves;
            QVariant Clave_Filtro(const QString& Campo) const override { return Claves.value(Campo); }
        };
        tGrabadorAvisos avisos;
        tListaFiltrada lista(nullptr, 5, 0, false);
        lista.Claves = {{"pTipoPrograma", tipo}, {"pGrupo", grupo}, {"pFabricante", fabricante}};
        lista.show();
        tDataset* d = lista.Ds->DataSet();
        const int antes = int(d->RecordCount());
        Responder_Modal_De<TFormEditarPrograma>([&](TFormEditarPrograma* e) {
            QCOMPARE(e->windowTitle(), QStringLiteral("New program"));
            QCOMPARE(e->luTipoPrograma->currentText(), QStringLiteral("Editor"));
            QCOMPARE(e->luGrupo->currentText(), QStringLiteral("Graphics"));
            QCOMPARE(e->luFabricante->currentText(), QStringLiteral("Acme Soft"));
            QCOMPARE(e->cbPropiedad->currentIndex(), 0);
            e->edNombre->Escribir_Texto(QStringLiteral("Scribus"));
            e->BtnAceptarClick();
        });
        tEventoMensaje nuevo(WM_OPERACION_REGISTRO, orNuevo, 0);
        QCoreApplication::sendEvent(&lista, &nuevo);
        QCOMPARE(int(d->RecordCount()), antes + 1);
        QCOMPARE(p.Valor(QStringLiteral("SELECT pTipoPrograma FROM BdProgramas WHERE sNombre = 'Scribus'")).toLongLong(), tipo);
        QCOMPARE(p.Valor(QStringLiteral("SELECT pGrupo FROM BdProgramas WHERE sNombre = 'Scribus'")).toLongLong(), grupo);
        QCOMPARE(p.Valor(QStringLiteral("SELECT pFabricante FROM BdProgramas WHERE sNombre = 'Scribus'")).toLongLong(),
                 fabricante);
        QCOMPARE(p.Valor(QStringLiteral("SELECT pPropiedad FROM BdProgramas WHERE sNombre = 'Scribus'")).toInt(), 1);
    }
};

QTEST_MAIN(tst_EditarPrograma)
#include "tst_EditarPrograma.moc"

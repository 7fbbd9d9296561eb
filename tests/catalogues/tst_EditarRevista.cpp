// The magazine issue editor on the item editors' frame, on an empty database of each engine: the
// complete number composed before the post; the type's values taken into the empty
// fields when the type combo is left with another type (never the fields the issue has, never
// the type's publisher, director, subscription or notes; nothing when the combo is left
// unchanged; the key decides, so two types of one name are two types); a new issue pre-filled
// from the window's filters with the year and nothing of the type; the accept button and the
// checks; number boxes that take digits only and a price without sign; the month cleared by
// Backspace; the topics following the subject on the combo's own list.
#include "catalogues/magazines/EditarRevista.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "base/Configuracion.h"
#include "base/UtilFechas.h"
#include "shell/FormMdi.h"
#include "shell/MensajesVentana.h"
#include "tests/common/DialogoPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/GuionModal.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/RespuestaModal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// The magazines list as the module window leaves it: ordered by title, on its first issue.
void Abrir_Lista(TFormModuloDatos& m) {
    if (m.QryRevistas->Active()) m.QryRevistas->Close();
    m.QryRevistas->SQL = QStringList{QStringLiteral("select * from BdRevistas"), QStringLiteral("order by sTitulo")};
    m.QryRevistas->Open();
}

bool Con_Dialogo(TFormEditarRevista& E, int Modo, std::function<void(TFormEditarRevista*)> Paso) {
    return Con_Dialogo_De<TFormEditarRevista>([&] { return E.Editar_Registro(Modo, false); }, Paso);
}

// The type combo chosen as the user does it: entered, set, left.
void Elegir_Tipo(TFormEditarRevista* D, const QVariant& Tipo) {
    D->Entrar_Tipo();
    D->luTipoRevista->SetKeyValue(Tipo);
    Q_EMIT D->luTipoRevista->Cambiado();
    D->Salir_Tipo();
}

// The lookups an issue takes from its type, in their order, with the tables they point to.
const std::pair<const char*, const char*> kLookups[] = {
    {"pMateria", "BdMaterias"}, {"pTema", "BdTemas"},   {"pGrupo", "BdGrupos"},          {"pFormato", "BdFormatos"},
    {"pNivel", "BdNiveles"},    {"pValoracion", "BdValoraciones"}, {"pIdioma", "BdIdiomas"}, {"pCentroCompra", "BdAgenda"}};

struct tValores {
    std::map<QString, qint64> Claves;
    double Precio = 0;
    QString Issn;
};

// A full set of reference rows named after Sufijo: one of each lookup (the topic under the
// subject), a price and an ISSN.
tValores Referencias(tModuloPrueba& p, const QString& Sufijo, double Precio) {
    tValores v;
    for (const auto& [campo, tabla] : kLookups) {
        const QString t = QLatin1String(tabla);
        const QString nombre = QLatin1String(campo).mid(1) + Sufijo;
        if (t == QLatin1String("BdTemas"))
            v.Claves[QLatin1String(campo)] =
                p.Insertar("INSERT INTO BdTemas (sNombre, pMateria) VALUES (?, ?)", {nombre, v.Claves["pMateria"]});
        else if (t == QLatin1String("BdGrupos"))
            v.Claves[QLatin1String(campo)] = p.Insertar("INSERT INTO BdGrupos (sNombre, pFuncion) VALUES (?, 20)", {nombre});
        else if (t == QLatin1String("BdAgenda"))
            v.Claves[QLatin1String(campo)] = p.Insertar("INSERT INTO BdAgenda (sNombre, pFuncion) VALUES (?, 27)", {nombre});
        else if (t == QLatin1String("BdValoraciones"))
            v.Claves[QLatin1String(campo)] =
                p.Insertar("INSERT INTO BdValoraciones (sNombre, Numero) VALUES (?, 3)", {nombre});
        else
            v.Claves[QLatin1String(campo)] = p.Insertar(QStringLiteral("INSERT INTO %1 (sNombre) VALUES (?)").arg(t), {nombre});
    }
    v.Precio = Precio;
    v.Issn = QStringLiteral("1234-") + Sufijo.right(4).rightJustified(4, QLatin1Char('0'));
    return v;
}

qint64 Tipo(tModuloPrueba& p, const QString& Nombre, const tValores* V) {
    if (!V) return p.Insertar("INSERT INTO BdTipoRevista (sNombre) VALUES (?)", {Nombre});
    QStringList campos{"sNombre", "PrecioCompra", "sISSN", "pEditorial", "pDirector", "fSuscripcion", "mNotas"};
    QVariantList valores{Nombre, V->Precio, V->Issn, V->Claves.at("pCentroCompra"), V->Claves.at("pCentroCompra"), true,
                         QStringLiteral("notes of the type")};
    for (const auto& [campo, clave] : V->Claves) {
        campos << campo;
        valores << clave;
    }
    QStringList marcas;
    for (int i = 0; i < campos.size(); ++i) marcas << QStringLiteral("?");
    return p.Insertar(
        QStringLiteral("INSERT INTO BdTipoRevista (%1) VALUES (%2)").arg(campos.join(','), marcas.join(',')), valores);
}

}  // namespace

class tst_EditarRevista : public QObject {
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

    // The complete number, composed from year, number and month before every post.
    void numero_completo_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QVariant>("numero");
        QTest::addColumn<QVariant>("mes");
        QTest::addColumn<QString>("esperado");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " all")) << m << QVariant(42) << QVariant(3) << "2011-0042/03 March";
            QTest::newRow(qPrintable(m + " no number")) << m << QVariant() << QVariant(3) << "2011/03 March";
            QTest::newRow(qPrintable(m + " no month")) << m << QVariant(7) << QVariant() << "2011-0007";
            QTest::newRow(qPrintable(m + " year alone")) << m << QVariant() << QVariant() << "2011";
        }
    }
    void numero_completo() {
        MODULO(p);
        QFETCH(QVariant, numero);
        QFETCH(QVariant, mes);
        QFETCH(QString, esperado);
        m.Escribir_Registros_Primer_Uso();
        const qint64 tipo = Tipo(p, QStringLiteral("Byte"), nullptr);
        Abrir_Lista(m);
        TFormEditarRevista e;
        QVERIFY(Con_Dialogo(e, 2, [&](TFormEditarRevista* d) {
            d->luTipoRevista->SetKeyValue(tipo);
            d->edTitulo->Escribir_Texto(QStringLiteral("Byte"));
            d->edIdAnio->Escribir_Texto(QStringLiteral("2011"));
            if (numero.isValid()) d->edIdNumero->Escribir_Texto(numero.toString());
            if (mes.isValid()) d->luMes->SetKeyValue(mes);
            QVERIFY(d->BtnAceptar->isEnabled());
            d->BtnAceptarClick();
        }));
        QCOMPARE(p.Valor("SELECT sIdRevista FROM BdRevistas").toString(), esperado);
        // The list shows it without being read again.
        QVERIFY(m.QryRevistas->Locate("sTitulo", {"Byte"}));
        QCOMPARE(m.QryRevistas->FieldByName("sIdRevista").AsString(), esperado);
    }

    // The type's values go into the empty fields only: a value of the issue stays, a
    // value the type lacks leaves the field empty; the publisher, director, subscription and
    // notes of the type are never copied.
    void tomar_datos_tipo_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("propios");
        QTest::addColumn<bool>("tipo_lleno");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " empty issue, full type")) << m << false << true;
            QTest::newRow(qPrintable(m + " issue's own values, full type")) << m << true << true;
            QTest::newRow(qPrintable(m + " empty issue, empty type")) << m << false << false;
            QTest::newRow(qPrintable(m + " issue's own values, empty type")) << m << true << false;
        }
    }
    void tomar_datos_tipo() {
        MODULO(p);
        QFETCH(bool, propios);
        QFETCH(bool, tipo_lleno);
        const tValores del_tipo = Referencias(p, QStringLiteral("T1"), 6.5);
        const tValores de_revista = Referencias(p, QStringLiteral("R2"), 9.25);
        const qint64 tipo = Tipo(p, QStringLiteral("Byte"), tipo_lleno ? &del_tipo : nullptr);
        Abrir_Lista(m);
        TFormEditarRevista e;
        QVERIFY(Con_Dialogo(e, 2, [&](TFormEditarRevista* d) {
            tDataset* ds = d->Dataset();
            d->edTitulo->Escribir_Texto(QStringLiteral("Issue"));
            if (propios) {
                for (const auto& [campo, clave] : de_revista.Claves) ds->FieldByName(campo).SetValue(clave);
                ds->FieldByName("PrecioCompra").SetValue(de_revista.Precio);
                ds->FieldByName("sISSN").SetValue(de_revista.Issn);
            }
            Elegir_Tipo(d, tipo);
            d->BtnAceptarClick();
        }));
        const tValores* esperado = propios ? &de_revista : tipo_lleno ? &del_tipo : nullptr;
        for (const auto& [campo, tabla] : kLookups) {
            const QVariant v = p.Valor(QStringLiteral("SELECT %1 FROM BdRevistas").arg(QLatin1String(campo)));
            if (esperado)
                QCOMPARE(v.toLongLong(), esperado->Claves.at(QLatin1String(campo)));
            else
                QVERIFY2(v.isNull(), campo);
        }
        const QVariant precio = p.Valor("SELECT PrecioCompra FROM BdRevistas");
        const QVariant issn = p.Valor("SELECT sISSN FROM BdRevistas");
        if (esperado) {
            QCOMPARE(precio.toDouble(), esperado->Precio);
            QCOMPARE(issn.toString(), esperado->Issn);
        } else {
            QVERIFY(precio.isNull());
            QVERIFY(issn.isNull() || issn.toString().isEmpty());
        }
        // The type's notes never reach the issue.
        QVERIFY(p.Valor("SELECT mNotas FROM BdRevistas").isNull());
        QCOMPARE(p.Valor("SELECT pTipoRevista FROM BdRevistas").toLongLong(), tipo);
    }

    // Leaving the combo with the type it had on entering copies nothing; another type of the
    // same name is another type, and its values come.
    void tipo_por_clave_data() {
        Motores();
    }
    void tipo_por_clave() {
        MODULO(p);
        const tValores a = Referencias(p, QStringLiteral("A1"), 4.0);
        const tValores b = Referencias(p, QStringLiteral("B2"), 5.0);
        const qint64 tipo_a = Tipo(p, QStringLiteral("Byte"), &a);
        const qint64 tipo_b = Tipo(p, QStringLiteral("Byte"), &b);
        const qint64 id = p.Insertar("INSERT INTO BdRevistas (sTitulo, pTipoRevista, IdAnio) VALUES (?, ?, ?)",
                                     {"Issue", tipo_a, 2020});
        Abrir_Lista(m);
        QVERIFY(m.QryRevistas->Locate("Id", {id}));
        TFormEditarRevista e;
        QVERIFY(Con_Dialogo(e, 1, [&](TFormEditarRevista* d) {
            // Unchanged: nothing taken.
            d->Entrar_Tipo();
            d->Salir_Tipo();
            QVERIFY(d->Dataset()->FieldByName("pMateria").IsNull());
            QVERIFY(d->Dataset()->FieldByName("PrecioCompra").IsNull());
            // The other "Byte": its own values, although the name shown does not change.
            Elegir_Tipo(d, tipo_b);
            QCOMPARE(d->luTipoRevista->currentText(), QStringLiteral("Byte"));
            d->BtnAceptarClick();
        }));
        QCOMPARE(p.Valor("SELECT pMateria FROM BdRevistas").toLongLong(), b.Claves.at("pMateria"));
        QCOMPARE(p.Valor("SELECT pCentroCompra FROM BdRevistas").toLongLong(), b.Claves.at("pCentroCompra"));
        QCOMPARE(p.Valor("SELECT PrecioCompra FROM BdRevistas").toDouble(), 5.0);
        QCOMPARE(p.Valor("SELECT pTipoRevista FROM BdRevistas").toLongLong(), tipo_b);
    }

    // The type typed as a user does: part of a name with the proposals shown, then Tab, takes
    // the type proposed (and its values), as every lookup combo of the editors does; a name no
    // type has is offered as a new type.
    void tipo_tab_toma_propuesta_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("tomado");  // the type the issue ends with; empty: offered as new
        for (const char* mo : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(mo);
            QTest::newRow(qPrintable(m + " part")) << m << "Sea Mon" << "Sea Monthly";
            QTest::newRow(qPrintable(m + " whole name, other case")) << m << "sea monthly" << "Sea Monthly";
            QTest::newRow(qPrintable(m + " not present")) << m << "Zulu" << "";
        }
    }
    void tipo_tab_toma_propuesta() {
        MODULO(p);
        QFETCH(QString, escrito);
        QFETCH(QString, tomado);
        const tValores v = Referencias(p, QStringLiteral("S1"), 3.5);
        Tipo(p, QStringLiteral("Sea Monthly"), &v);
        Tipo(p, QStringLiteral("Science Weekly"), nullptr);
        Abrir_Lista(m);
        TFormEditarRevista e;
        QString oferta;
        QVariant tipo, materia;
        bool hecho = false;
        Con_Dialogo(e, 2, [&](TFormEditarRevista* d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            tDBLookupComboBox* lu = d->luTipoRevista;
            lu->setFocus();
            QTRY_VERIFY(lu->hasFocus());
            auto tecla = [lu](int Tecla, char Letra = 0) {
                QWidget* destino = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : lu;
                if (Letra) QTest::keyClick(destino, Letra);
                else QTest::keyClick(destino, Qt::Key(Tecla));
            };
            for (const QChar c : escrito) tecla(0, c.toLatin1());
            QTRY_COMPARE(lu->completer()->popup()->isVisible(), !tomado.isEmpty());
            // A new type offered is a dialog of its own over the editor: noted and cancelled.
            QTimer vigia;
            vigia.setInterval(10);
            QObject::connect(&vigia, &QTimer::timeout, [&] {
                QWidget* w = QApplication::activeModalWidget();
                if (w && w != d && w->isVisible()) {
                    vigia.stop();
                    oferta = w->windowTitle();
                    tGrabadorAvisos avisos({true});
                    if (auto* dl = qobject_cast<QDialog*>(w)) dl->reject();
                }
            });
            vigia.start();
            tecla(Qt::Key_Tab);
            vigia.stop();
            QVERIFY(!lu->hasFocus());
            QCOMPARE(lu->currentText(), tomado);
            tipo = d->Dataset()->FieldByName(QStringLiteral("pTipoRevista")).Value();
            materia = d->Dataset()->FieldByName(QStringLiteral("pMateria")).Value();
            hecho = true;
            // The issue is dropped; its question answered yes.
            tGrabadorAvisos avisos({true});
            d->reject();
        });
        QVERIFY(hecho);
        if (tomado.isEmpty()) {
            QVERIFY2(oferta.startsWith(QLatin1String("New ")), qPrintable(oferta));
            QVERIFY(tipo.isNull());
        } else {
            QCOMPARE(oferta, QString());
            QCOMPARE(tipo.toLongLong(), p.Valor(QStringLiteral("SELECT Id FROM BdTipoRevista WHERE sNombre = ?"), {tomado}).toLongLong());
            // The type's values came with it.
            QCOMPARE(materia.toLongLong(), v.Claves.at(QStringLiteral("pMateria")));
        }
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdTipoRevista")).toInt(), 2);
    }

    // A new issue opened while the window filters by a type, a group and a subject starts with
    // them and the present year, and takes nothing of the type until a type is chosen.
    void nuevo_con_filtros() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        Registrar_Editor_Revistas();
        const tValores t = Referencias(p, QStringLiteral("T1"), 3.0);
        const tValores u = Referencias(p, QStringLiteral("U2"), 8.0);
        const qint64 tipo = Tipo(p, QStringLiteral("Byte"), &t);
        const qint64 otro = Tipo(p, QStringLiteral("Wired"), &u);
        const qint64 grupo = p.Insertar("INSERT INTO BdGrupos (sNombre, pFuncion) VALUES (?, 20)", {"Shelf"});
        class tListaFiltrada : public tFormMdiProvisional {
           public:
            using tFormMdiProvisional::tFormMdiProvisional;
            QMap<QString, QVariant> Claves;
            QVariant Clave_Filtro(const QString& Campo) const override { return Claves.value(Campo); }
        };
        tGrabadorAvisos avisos;
        tListaFiltrada lista(nullptr, 2, 0, false);
        lista.Claves = {{"pTipoRevista", tipo}, {"pGrupo", grupo}};
        lista.show();
        bool visto = false;
        Responder_Modal_De<TFormEditarRevista>([&](TFormEditarRevista* e) {
            visto = true;
            tDataset* d = e->Dataset();
            QCOMPARE(e->windowTitle(), QStringLiteral("New magazine"));
            QCOMPARE(d->FieldByName("pTipoRevista").AsInteger(), tipo);
            QCOMPARE(d->FieldByName("pGrupo").AsInteger(), grupo);
            QCOMPARE(d->FieldByName("IdAnio").AsInteger(), qint64(Anio_Actual()));
            QCOMPARE(d->FieldByName("pPropiedad").AsInteger(), 1);
            QVERIFY(d->FieldByName("pMateria").IsNull());
            QVERIFY(d->FieldByName("PrecioCompra").IsNull());
            // Entering and leaving the type as it came takes nothing either.
            e->Entrar_Tipo();
            e->Salir_Tipo();
            QVERIFY(d->FieldByName("pMateria").IsNull());
            // Another type chosen: its values come, the filter's group stays.
            Elegir_Tipo(e, otro);
            QCOMPARE(d->FieldByName("pMateria").AsInteger(), u.Claves.at("pMateria"));
            QCOMPARE(d->FieldByName("pGrupo").AsInteger(), grupo);
            e->edTitulo->Escribir_Texto(QStringLiteral("Wired 1"));
            e->BtnAceptarClick();
        });
        tEventoMensaje nuevo(WM_OPERACION_REGISTRO, orNuevo, 0);
        QCoreApplication::sendEvent(&lista, &nuevo);
        QVERIFY(visto);
        QCOMPARE(p.Valor("SELECT PrecioCompra FROM BdRevistas").toDouble(), 8.0);
        QCOMPARE(p.Valor("SELECT IdAnio FROM BdRevistas").toInt(), Anio_Actual());
    }

    // The accept button: a type and a title, in every editing mode.
    void aceptar_data() {
        QTest::addColumn<bool>("tipo");
        QTest::addColumn<bool>("titulo");
        QTest::addColumn<bool>("habilitado");
        QTest::newRow("neither") << false << false << false;
        QTest::newRow("type only") << true << false << false;
        QTest::newRow("title only") << false << true << false;
        QTest::newRow("type and title") << true << true << true;
    }
    void aceptar() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        QFETCH(bool, tipo);
        QFETCH(bool, titulo);
        QFETCH(bool, habilitado);
        const qint64 t = Tipo(p, QStringLiteral("Byte"), nullptr);
        Abrir_Lista(m);
        TFormEditarRevista e;
        Con_Dialogo(e, 2, [&](TFormEditarRevista* d) {
            QVERIFY(!d->BtnAceptar->isEnabled());
            if (tipo) {
                d->luTipoRevista->SetKeyValue(t);
                Q_EMIT d->luTipoRevista->Cambiado();
            }
            if (titulo) d->edTitulo->Escribir_Texto(QStringLiteral("Byte"));
            QCOMPARE(d->BtnAceptar->isEnabled(), habilitado);
            // Tab goes as the page reads, row by row, left to right; the buttons last.
            QCOMPARE(Siguiente_Por_Tab(d, d->luTipoRevista), static_cast<QWidget*>(d->edTitulo));
            QCOMPARE(Siguiente_Por_Tab(d, d->edTitulo), static_cast<QWidget*>(d->edSubtitulo));
            QCOMPARE(Siguiente_Por_Tab(d, d->edISSN), static_cast<QWidget*>(d->edCodigo));
            QCOMPARE(Siguiente_Por_Tab(d, d->edCodigo), static_cast<QWidget*>(d->edIdNumero));
            QCOMPARE(Siguiente_Por_Tab(d, d->edIdNumero), static_cast<QWidget*>(d->edIdAnio));
            QCOMPARE(Siguiente_Por_Tab(d, d->edIdAnio), static_cast<QWidget*>(d->luMes));
        });
    }

    // The checks on acceptance: a title, and a reading that ends before it starts refused on the
    // "Adicional" page; the same day, or one date alone, passes.
    void validar_data() {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("pagina");
        QTest::newRow("blank title") << "  " << QDate() << QDate() << "This field cannot be empty" << "tsDatos";
        QTest::newRow("end before start") << "Byte" << QDate(2026, 3, 2) << QDate(2026, 3, 1)
                                          << "The end date cannot be before the start date" << "tsAdicional";
        QTest::newRow("same day") << "Byte" << QDate(2026, 3, 2) << QDate(2026, 3, 2) << "" << "";
        QTest::newRow("start alone") << "Byte" << QDate(2026, 3, 2) << QDate() << "" << "";
        QTest::newRow("end alone") << "Byte" << QDate() << QDate(2026, 3, 2) << "" << "";
    }
    void validar() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        QFETCH(QString, titulo);
        QFETCH(QDate, inicio);
        QFETCH(QDate, fin);
        QFETCH(QString, aviso);
        QFETCH(QString, pagina);
        const qint64 t = Tipo(p, QStringLiteral("Byte"), nullptr);
        Abrir_Lista(m);
        TFormEditarRevista e;
        tGrabadorAvisos avisos;
        const bool hecho = Con_Dialogo(e, 2, [&](TFormEditarRevista* d) {
            d->luTipoRevista->SetKeyValue(t);
            d->edTitulo->Escribir_Texto(titulo);
            if (inicio.isValid()) d->Dataset()->FieldByName("FechaInicioLectura").SetValue(inicio);
            if (fin.isValid()) d->Dataset()->FieldByName("FechaFinLectura").SetValue(fin);
            d->BtnAceptarClick();
            if (d->isVisible()) QCOMPARE(d->PageControl->currentWidget()->objectName(), pagina);
        });
        QCOMPARE(hecho, aviso.isEmpty());
        if (!aviso.isEmpty()) QCOMPARE(avisos.Cuantos(aviso), 1);
        QCOMPARE(p.Valor("SELECT COUNT(*) FROM BdRevistas").toInt(), aviso.isEmpty() ? 1 : 0);
    }

    // Number, year, pages and copies take digits only, typed or pasted, up to their lengths; the
    // price takes an amount without sign.
    void entrada_numeros_data() {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("pegado");
        QTest::addColumn<QString>("queda");
        QTest::newRow("number") << "edIdNumero" << "-4a2" << "" << "42";
        QTest::newRow("number, four digits") << "edIdNumero" << "123456" << "" << "1234";
        QTest::newRow("year pasted with a sign") << "edIdAnio" << "" << "-2011" << "";
        QTest::newRow("year pasted") << "edIdAnio" << "" << "2011" << "2011";
        QTest::newRow("pages") << "edPaginas" << "1e3" << "" << "13";
        QTest::newRow("copies, five digits") << "edCopias" << "1234567" << "" << "12345";
        QTest::newRow("price pasted negative") << "edPrecio" << "" << "-3" << "";
        QTest::newRow("price typed with a sign") << "edPrecio" << "-12" << "" << "12";
    }
    void entrada_numeros() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        QFETCH(QString, caja);
        QFETCH(QString, tecleado);
        QFETCH(QString, pegado);
        QFETCH(QString, queda);
        Abrir_Lista(m);
        TFormEditarRevista e;
        Con_Dialogo(e, 2, [&](TFormEditarRevista* d) {
            auto* edit = d->findChild<QLineEdit*>(caja);
            QVERIFY(edit);
            edit->setFocus();
            edit->clear();
            if (!tecleado.isEmpty()) Teclear(edit, tecleado);
            if (!pegado.isEmpty()) edit->insert(pegado);
            QCOMPARE(edit->text(), queda);
        });
    }

    // Backspace or Delete in the month clears it.
    void mes_borrado_data() {
        QTest::addColumn<int>("tecla");
        QTest::newRow("backspace") << int(Qt::Key_Backspace);
        QTest::newRow("delete") << int(Qt::Key_Delete);
    }
    void mes_borrado() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        QFETCH(int, tecla);
        m.Escribir_Registros_Primer_Uso();
        const qint64 t = Tipo(p, QStringLiteral("Byte"), nullptr);
        p.Insertar("INSERT INTO BdRevistas (sTitulo, pTipoRevista, IdAnio, pMes) VALUES (?, ?, ?, ?)",
                   {"Byte", t, 2011, 3});
        Abrir_Lista(m);
        TFormEditarRevista e;
        QVERIFY(Con_Dialogo(e, 1, [&](TFormEditarRevista* d) {
            QCOMPARE(d->luMes->currentText(), Nombre_Mes(3, true));
            // The twelve months, in their order.
            d->luMes->showPopup();
            QCOMPARE(d->luMes->count(), 12);
            QCOMPARE(d->luMes->itemText(0), Nombre_Mes(1, true));
            d->luMes->hidePopup();
            QTest::keyClick(d->luMes->lineEdit(), Qt::Key(tecla));
            QVERIFY(d->Dataset()->FieldByName("pMes").IsNull());
            QVERIFY(d->luMes->currentText().isEmpty());
            d->BtnAceptarClick();
        }));
        QCOMPARE(p.Valor("SELECT sIdRevista FROM BdRevistas").toString(), QStringLiteral("2011"));
    }

    // The topics follow the subject on the combo's own list; the shared topics table is never
    // filtered, and a topic of another subject goes.
    void temas_por_materia() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        const qint64 historia = p.Insertar("INSERT INTO BdMaterias (sNombre) VALUES (?)", {"History"});
        const qint64 ciencia = p.Insertar("INSERT INTO BdMaterias (sNombre) VALUES (?)", {"Science"});
        const qint64 roma = p.Insertar("INSERT INTO BdTemas (sNombre, pMateria) VALUES (?, ?)", {"Rome", historia});
        p.Insertar("INSERT INTO BdTemas (sNombre, pMateria) VALUES (?, ?)", {"Physics", ciencia});
        const qint64 t = Tipo(p, QStringLiteral("Byte"), nullptr);
        p.Insertar("INSERT INTO BdRevistas (sTitulo, pTipoRevista, pMateria, pTema) VALUES (?, ?, ?, ?)",
                   {"Byte", t, historia, roma});
        Abrir_Lista(m);
        TFormEditarRevista e;
        QVERIFY(Con_Dialogo(e, 1, [&](TFormEditarRevista* d) {
            const auto lista = [d] {
                d->luTema->Refiltrar();
                QStringList l;
                for (int i = 0; i < d->luTema->count(); ++i) l << d->luTema->itemText(i);
                return l;
            };
            QCOMPARE(lista(), QStringList{"Rome"});
            d->luMateria->SetKeyValue(ciencia);
            Q_EMIT d->luMateria->Cambiado();
            QVERIFY(d->Dataset()->FieldByName("pTema").IsNull());
            QCOMPARE(lista(), QStringList{"Physics"});
            QVERIFY(!m.TblTemas->Filtered());
            d->BtnAceptarClick();
        }));
        QCOMPARE(p.Valor("SELECT pMateria FROM BdRevistas").toLongLong(), ciencia);
        QVERIFY(p.Valor("SELECT pTema FROM BdRevistas").isNull());
    }

    // A copy whose attachments cannot be written: nothing of it stays (neither the issue nor a
    // part of its attachments), the dialog keeps what the user typed, and accepting again once
    // the trouble is gone writes it all.
    void copia_todo_o_nada() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        const qint64 t = Tipo(p, QStringLiteral("Byte"), nullptr);
        const qint64 id = p.Insertar("INSERT INTO BdRevistas (sTitulo, pTipoRevista, IdAnio) VALUES (?, ?, ?)",
                                     {"Byte", t, 2011});
        p.Insertar("INSERT INTO BdBlobs (TipoBlob, pFuncion, pRegistro, sNombre) VALUES (2, 2, ?, 'sheet')", {id});
        m.DbBds->Ejecutar_Sql("CREATE TRIGGER sin_sitio BEFORE INSERT ON BdBlobs "
                              "BEGIN SELECT RAISE(ABORT, 'no room for the attachment'); END");
        Abrir_Lista(m);
        TFormEditarRevista e;
        tGrabadorAvisos avisos;
        bool visto = false;
        Responder_Modal_De<TFormEditarRevista>([&](TFormEditarRevista* d) {
            visto = true;
            d->edTitulo->Escribir_Texto(QStringLiteral("Byte copy"));
            d->BtnAceptarClick();
            QVERIFY(d->isVisible());
            QCOMPARE(avisos.Avisos.size(), 1);
            QVERIFY(avisos.Textos.first().contains(QStringLiteral("no room for the attachment")));
            QCOMPARE(p.Valor("SELECT COUNT(*) FROM BdRevistas").toInt(), 1);
            QCOMPARE(p.Valor("SELECT COUNT(*) FROM BdBlobs").toInt(), 1);
            QCOMPARE(m.QryRevistas->RecordCount(), 1);
            QCOMPARE(d->Dataset()->State(), dsInsert);
            QCOMPARE(d->edTitulo->text(), QStringLiteral("Byte copy"));
            m.DbBds->Ejecutar_Sql("DROP TRIGGER sin_sitio");
            d->BtnAceptarClick();
            QVERIFY(!d->isVisible());
        });
        QVERIFY(e.Editar_Registro(2, true));
        QVERIFY(visto);
        QCOMPARE(p.Valor("SELECT COUNT(*) FROM BdRevistas").toInt(), 2);
        const qint64 copia = p.Valor("SELECT Id FROM BdRevistas WHERE sTitulo = 'Byte copy'").toLongLong();
        QCOMPARE(p.Valor("SELECT COUNT(*) FROM BdBlobs WHERE pRegistro = ?", {copia}).toInt(), 1);
        QCOMPARE(m.QryRevistas->RecordCount(), 2);
    }
};

QTEST_MAIN(tst_EditarRevista)
#include "tst_EditarRevista.moc"

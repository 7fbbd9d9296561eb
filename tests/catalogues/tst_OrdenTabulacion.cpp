// Tab follows what the eye reads on every page of the item, magazine, storage-medium, location,
// address-book, group, lookup and loan editors: from the first control at the
// top left, each Tab goes to the right along the same row or down to a later row, and every
// control of the page is reached before the focus leaves it. Each lookup field has one clear
// button and pictures on the buttons beside it. Walked in each editor's new-record mode on a copy
// of the generated sample data. In English, no control of a page shares its Alt letter with a
// button of the dialog's own row (OK, Cancel), so Alt+O always means OK.
#include "catalogues/books/EditarLibro.h"
#include "catalogues/loans/EditarPrestamo.h"
#include "catalogues/magazines/EditarArticulo.h"
#include "catalogues/magazines/EditarRevista.h"
#include "catalogues/magazines/EditarTipoRevista.h"
#include "catalogues/movies/EditarPelicula.h"
#include "catalogues/music/EditarCancion.h"
#include "catalogues/music/EditarMusica.h"
#include "catalogues/reference/EditarReferencia.h"
#include "catalogues/reference/EditarSoporte.h"
#include "catalogues/reference/EditarUbicacion.h"
#include "catalogues/reference/MiembrosReferencia.h"
#include "catalogues/reference/TablasReferencia.h"
#include "catalogues/software/EditarPrograma.h"
#include "data/ModuloDatos.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/db/Query.h"
#include "base/Configuracion.h"
#include "base/TablaIdioma.h"
#include "shell/Opciones.h"
#include "shell/Comun.h"
#include "shell/FormMdi.h"
#include "tests/common/DatosPrueba.h"
#include "tests/common/DialogoPrueba.h"
#include "tests/common/RecortesVentana.h"
#include "base/InfoFuente.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QScopeGuard>
#include <QTabBar>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

QString Nombre(const QWidget* W) {
    return W->objectName().isEmpty() ? QString::fromLatin1(W->metaObject()->className()) : W->objectName();
}

QRect Rectangulo(QWidget* Dialogo, QWidget* W) { return QRect(W->mapTo(Dialogo, QPoint(0, 0)), W->size()); }

// B comes after A in reading order: further right on the same row, on a row below, or at the
// top of a column of fields standing wholly to the right of A (a form of two column groups).
bool Despues(const QRect& A, const QRect& B) {
    const int tolerancia = std::min(A.height(), B.height()) / 2;
    if (std::abs(A.center().y() - B.center().y()) <= tolerancia) return B.left() > A.left();
    return B.center().y() > A.center().y() || B.left() > A.right();
}

// Walks every page of the dialog (shown); an empty text when all is well, else what is wrong.
QString Recorrer(QWidget* D) {
    QStringList fallos;
    auto* paginas = D->findChild<QTabWidget*>(QStringLiteral("PageControl"));
    const int n = paginas ? paginas->count() : 1;
    for (int i = 0; i < n; ++i) {
        QWidget* pagina = D;
        if (paginas) {
            if (!paginas->isTabEnabled(i)) continue;
            paginas->setCurrentIndex(i);
            pagina = paginas->widget(i);
        }
        QCoreApplication::processEvents();
        QList<QWidget*> controles;
        for (QWidget* w : pagina->findChildren<QWidget*>())
            if (!w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(D) &&
                qobject_cast<QTabBar*>(w) == nullptr)
                controles << w;
        if (controles.isEmpty()) continue;
        std::sort(controles.begin(), controles.end(), [D](QWidget* a, QWidget* b) {
            const QRect ra = Rectangulo(D, a), rb = Rectangulo(D, b);
            return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
        });
        const QString titulo = paginas ? paginas->tabText(i) : QStringLiteral("(dialog)");
        QList<QWidget*> camino{controles.first()};
        for (QWidget* w = Siguiente_Por_Tab(D, controles.first()); w && controles.contains(w) && !camino.contains(w);
             w = Siguiente_Por_Tab(D, w))
            camino << w;
        QStringList nombres;
        for (QWidget* w : camino) nombres << Nombre(w);
        for (int k = 1; k < camino.size(); ++k)
            if (!Despues(Rectangulo(D, camino[k - 1]), Rectangulo(D, camino[k])))
                fallos << QStringLiteral("%1: %2 -> %3 goes back (%4)")
                              .arg(titulo, Nombre(camino[k - 1]), Nombre(camino[k]), nombres.join(QLatin1String(", ")));
        QStringList sin_visitar;
        for (QWidget* w : controles)
            if (!camino.contains(w)) sin_visitar << Nombre(w);
        if (!sin_visitar.isEmpty())
            fallos << QStringLiteral("%1: not reached by Tab: %2 (walk: %3)")
                          .arg(titulo, sin_visitar.join(QLatin1String(", ")), nombres.join(QLatin1String(", ")));
    }
    return fallos.join(QLatin1Char('\n'));
}

// Every lookup field has one clear button, its own in the edit or the form's beside it, never
// both; every button beside a field shows a picture. An empty text when all is well.
QString Botones_Campos(QWidget* D) {
    QStringList fallos;
    for (tDBLookupComboBox* c : D->findChildren<tDBLookupComboBox*>()) {
        if (!c->isVisibleTo(D) || c->lineEdit()->isReadOnly()) continue;
        const QRect rc = Rectangulo(D, c);
        int limpiar = 0;
        if (auto* propio = c->findChild<QAction*>(QStringLiteral("AccLimpiarCombo")); propio && propio->isVisible())
            ++limpiar;
        for (QToolButton* b : c->parentWidget()->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QRect rb = Rectangulo(D, b);
            if (!b->isVisibleTo(D) || std::abs(rb.center().y() - rc.center().y()) > rc.height() / 2 ||
                rb.left() < rc.right())
                continue;
            if (b->icon().isNull()) fallos << QStringLiteral("%1 beside %2 has no picture").arg(Nombre(b), Nombre(c));
            if (b->objectName().startsWith(QLatin1String("BtnLimpiar"))) ++limpiar;
        }
        if (limpiar != 1) fallos << QStringLiteral("%1 has %2 clear buttons").arg(Nombre(c)).arg(limpiar);
    }
    return fallos.join(QLatin1Char('\n'));
}


// The letter Alt takes a text to ("&Ownership" -> 'o'; "&&" is a plain ampersand), or none.
QChar Letra_Mnemonico(const QString& Texto) {
    for (int i = 0; i + 1 < Texto.size(); ++i)
        if (Texto[i] == QLatin1Char('&')) {
            if (Texto[i + 1] != QLatin1Char('&')) return Texto[i + 1].toLower();
            ++i;
        }
    return {};
}

bool Dentro_De_Pagina(QWidget* W, QWidget* D) {
    for (QWidget* p = W->parentWidget(); p && p != D; p = p->parentWidget())
        if (qobject_cast<QTabWidget*>(p)) return true;
    return false;
}

// Brings the page holding W to the front in every tab control above it.
void Mostrar_Pagina_De(QWidget* W, QWidget* D) {
    for (QWidget* p = W; p && p != D; p = p->parentWidget())
        if (auto* pila = qobject_cast<QStackedWidget*>(p->parentWidget()))
            if (auto* t = qobject_cast<QTabWidget*>(pila->parentWidget())) t->setCurrentWidget(p);
}

// Every page of every tab control of the dialog (shown) in turn: the Alt letters of the buttons
// outside the pages must each lead to that button only, never also to a visible, enabled control. An empty text when all
// is well, else each clash.
QString Choques_Mnemonicos(QWidget* D) {
    QStringList fallos;
    const QList<QTabWidget*> tabs = D->findChildren<QTabWidget*>();
    auto Revisar = [&](const QString& Pagina) {
        QCoreApplication::processEvents();
        QMap<QChar, QStringList> de_botones, de_controles;
        for (QWidget* w : D->findChildren<QWidget*>()) {
            // OK stays greyed until the record may be saved: its letter is still its own.
            const bool de_dialogo = qobject_cast<QAbstractButton*>(w) && !Dentro_De_Pagina(w, D);
            if (!w->isVisible() || !(w->isEnabled() || de_dialogo)) continue;
            QChar letra;
            if (auto* b = qobject_cast<QAbstractButton*>(w)) letra = Letra_Mnemonico(b->text());
            else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy() && l->buddy()->isEnabled())
                letra = Letra_Mnemonico(l->text());
            else if (auto* g = qobject_cast<QGroupBox*>(w); g && g->isCheckable())
                letra = Letra_Mnemonico(g->title());
            if (letra.isNull()) continue;
            (de_dialogo ? de_botones : de_controles)[letra] << Nombre(w);
        }
        for (QTabWidget* otro : tabs)
            if (otro->isVisible())
                for (int k = 0; k < otro->count(); ++k)
                    if (otro->isTabEnabled(k) && otro->isTabVisible(k))
                        if (const QChar l = Letra_Mnemonico(otro->tabText(k)); !l.isNull())
                            de_controles[l] << QStringLiteral("tab ") + otro->tabText(k);
        for (auto it = de_botones.cbegin(); it != de_botones.cend(); ++it) {
            const QStringList todos = it.value() + de_controles.value(it.key());
            if (todos.size() > 1)
                fallos << QStringLiteral("%1: Alt+%2 is %3").arg(Pagina, QString(it.key()).toUpper(),
                                                                 todos.join(QLatin1String(", ")));
        }
    };
    if (tabs.isEmpty()) Revisar(QStringLiteral("(dialog)"));
    for (QTabWidget* t : tabs)
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabEnabled(i) || !t->isTabVisible(i)) continue;
            Mostrar_Pagina_De(t, D);
            t->setCurrentIndex(i);
            Revisar(t->tabText(i));
        }
    fallos.removeDuplicates();
    return fallos.join(QLatin1Char('\n'));
}
}  // namespace

class tst_OrdenTabulacion : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_datos;

    template <class T, class F>
    void Caminar(F Ejecutar) {
        QString fallos = QStringLiteral("the editor was not shown");
        Con_Dialogo_De<T>(Ejecutar, std::function<void(T*)>([&](T* d) {
            fallos = Recorrer(d);
            const QString botones = Botones_Campos(d);
            if (!botones.isEmpty()) fallos += (fallos.isEmpty() ? QString() : QStringLiteral("\n")) + botones;
        }));
        QVERIFY2(fallos.isEmpty(), qPrintable(fallos));
    }

    void Abrir(tQuery* Q, const char* Tabla, const char* Orden) {
        if (Q->Active()) Q->Close();
        Q->SQL = QStringList{QStringLiteral("select * from %1").arg(QLatin1String(Tabla)),
                             QStringLiteral("order by %1").arg(QLatin1String(Orden))};
        Q->Open();
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!Hay_Datos_Defecto()) QSKIP("no generated data beside the program (run through ctest)");
        Registrar_Tablas_Referencia();
    }
    void init() {
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        FormMdiActivo = nullptr;
        m_datos = std::make_unique<TFormModuloDatos>();
        Opciones.fConfirmarBorrado = 0;
        Opciones.fVerDatosBorrado = 0;
    }
    void cleanup() {
        m_datos.reset();
        m_programa.reset();
    }

    void libro() {
        Abrir(m_datos->QryLibros, "BdLibros", "sTitulo");
        TFormEditarLibro e;
        Caminar<TFormEditarLibro>([&] { return e.Editar_Registro(2, false); });
    }
    // At a general font of 12 and 14 points the book editor's tabs are all in sight with their
    // names whole, and no button or label of a page is cut.
    void libro_fuente_grande_data() {
        QTest::addColumn<int>("puntos");
        QTest::newRow("12 pt") << 12;
        QTest::newRow("14 pt") << 14;
    }
    void libro_fuente_grande() {
        QFETCH(int, puntos);
        const trInfoFuente antes = Opciones.fuGeneral;
        auto volver = qScopeGuard([antes] {
            Opciones.fuGeneral = antes;
            Aplicar_Opciones_Aspecto();
        });
        Asignar_Info_Fuente(Opciones.fuGeneral, QStringLiteral("Liberation Sans"), puntos, 0, 0, 1);
        Aplicar_Opciones_Aspecto();
        Abrir(m_datos->QryLibros, "BdLibros", "sTitulo");
        TFormEditarLibro e;
        QString fallos = QStringLiteral("the editor was not shown");
        Con_Dialogo_De<TFormEditarLibro>([&] { return e.Editar_Registro(2, false); },
                                         std::function<void(TFormEditarLibro*)>([&](TFormEditarLibro* d) {
                                             fallos.clear();
                                             auto* paginas = d->findChild<QTabWidget*>(QStringLiteral("PageControl"));
                                             QTabBar* pestanas = paginas->tabBar();
                                             for (int i = 0; i < paginas->count(); ++i) {
                                                 if (!paginas->isTabVisible(i)) continue;
                                                 QString t = paginas->tabText(i);
                                                 t.remove(QLatin1Char('&'));
                                                 const int necesita = pestanas->fontMetrics().horizontalAdvance(t);
                                                 // Seen from the first page, as the editor opens.
                                                 if (pestanas->tabRect(i).width() < necesita ||
                                                     !pestanas->rect().contains(pestanas->tabRect(i)))
                                                     fallos += QStringLiteral("tab %1 is cut; ").arg(t);
                                             }
                                             for (int i = 0; i < paginas->count(); ++i) {
                                                 if (!paginas->isTabVisible(i)) continue;
                                                 QString t = paginas->tabText(i);
                                                 t.remove(QLatin1Char('&'));
                                                 paginas->setCurrentIndex(i);
                                                 QCoreApplication::processEvents();
                                                 Capturar_Ventana(d, t);
                                                 const QString r = Recorte_Ventana(d);
                                                 if (!r.isEmpty()) fallos += t + QStringLiteral(": ") + r + QStringLiteral("; ");
                                             }
                                         }));
        QVERIFY2(fallos.isEmpty(), qPrintable(fallos));
    }
    void programa() {
        Abrir(m_datos->QryProgramas, "BdProgramas", "sNombre");
        TFormEditarPrograma e;
        Caminar<TFormEditarPrograma>([&] { return e.Editar_Registro(2, false); });
    }
    void revista() {
        Abrir(m_datos->QryRevistas, "BdRevistas", "sTitulo");
        TFormEditarRevista e;
        Caminar<TFormEditarRevista>([&] { return e.Editar_Registro(2, false); });
    }
    void tipo_revista() {
        TFormEditarTipoRevista e;
        Caminar<TFormEditarTipoRevista>([&] { return e.Editar_Registro(2); });
    }
    void articulo() {
        TFormEditarArticulo e;
        Caminar<TFormEditarArticulo>([&] { return e.Editar_Registro(2, -1); });
    }
    void soporte() {
        TFormEditarSoporte e;
        Caminar<TFormEditarSoporte>([&] { return e.Editar_Registro(2); });
    }
    // A new loan of the book the list stands on.
    void prestamo() {
        Abrir(m_datos->QryLibros, "BdLibros", "sTitulo");
        TFormEditarPrestamo e;
        Caminar<TFormEditarPrestamo>([&] { return e.Mostrar_Prestamo(TFormEditarPrestamo::meNuevo, false, 1); });
    }
    void ubicacion() {
        TFormEditarUbicacion e;
        Caminar<TFormEditarUbicacion>([&] { return e.Editar_Registro(2); });
    }

    // The lookup editors, the address book's (authors, publishers, contacts, shops, makers)
    // and the groups'.
    void referencia_data() {
        QTest::addColumn<int>("funcion");
        for (const tDescTablaReferencia& d : Tablas_Referencia()) QTest::newRow(d.Lista) << int(d.Funcion);
        for (int f : {6, 9, 25, 27, 35}) QTest::newRow(qPrintable(QStringLiteral("address book %1").arg(f))) << f;
        for (int f : {19, 23}) QTest::newRow(qPrintable(QStringLiteral("groups %1").arg(f))) << f;
    }
    void referencia() {
        QFETCH(int, funcion);
        std::unique_ptr<TFormEditarReferencia> e(Crear_Editor_Referencia(quint8(funcion), nullptr));
        QVERIFY(e);
        Caminar<TFormEditarReferencia>([&] { return e->Editar_Registro(2); });
    }

    // In English, on every page of the item editors, the lookup editors and the options, the
    // letters of OK and Cancel lead nowhere else.
    void mnemonicos_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<int>("funcion");  // the lookup editor's, for "lookup"
        for (const char* v : {"book", "software", "magazine", "magazine type", "article", "movie", "music", "song",
                              "options"})
            QTest::newRow(v) << v << 0;
        for (const tDescTablaReferencia& d : Tablas_Referencia())
            QTest::newRow(qPrintable(QStringLiteral("lookup ") + QLatin1String(d.Lista))) << "lookup" << int(d.Funcion);
    }
    void mnemonicos() {
        QFETCH(QString, ventana);
        QFETCH(int, funcion);
        Escribir_Tabla_Idioma(Fichero_Tabla_Idioma(), Leer_Fuente_Idioma(QStringLiteral(TEVO_FUENTE_IDIOMA)));
        Abrir_Tabla_Idioma(Fichero_Tabla_Idioma());
        auto cerrar = qScopeGuard([] { Cerrar_Tabla_Idioma(); });
        QVERIFY(Tabla_Idioma_Abierta());
        QString fallos = QStringLiteral("the window was not shown");
        auto Comprobar = [&](QWidget* d) {
            QVERIFY2(d->findChild<QAbstractButton*>(QStringLiteral("BtnAceptar"))->text() == QStringLiteral("&OK"),
                     "the window is not in English");
            fallos = Choques_Mnemonicos(d);
        };
        auto En = [&](auto* Editor, auto Ejecutar) {
            using T = std::remove_pointer_t<decltype(Editor)>;
            Con_Dialogo_De<T>(Ejecutar, std::function<void(T*)>(Comprobar));
        };
        if (ventana == QLatin1String("options")) {
            TFormOpciones d;
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            Comprobar(&d);
        } else if (ventana == QLatin1String("book")) {
            Abrir(m_datos->QryLibros, "BdLibros", "sTitulo");
            TFormEditarLibro e;
            En(&e, [&] { return e.Editar_Registro(2, false); });
        } else if (ventana == QLatin1String("software")) {
            Abrir(m_datos->QryProgramas, "BdProgramas", "sNombre");
            TFormEditarPrograma e;
            En(&e, [&] { return e.Editar_Registro(2, false); });
        } else if (ventana == QLatin1String("magazine")) {
            Abrir(m_datos->QryRevistas, "BdRevistas", "sTitulo");
            TFormEditarRevista e;
            En(&e, [&] { return e.Editar_Registro(2, false); });
        } else if (ventana == QLatin1String("magazine type")) {
            TFormEditarTipoRevista e;
            En(&e, [&] { return e.Editar_Registro(2); });
        } else if (ventana == QLatin1String("article")) {
            TFormEditarArticulo e;
            En(&e, [&] { return e.Editar_Registro(2, -1); });
        } else if (ventana == QLatin1String("movie")) {
            Abrir(m_datos->QryPeliculas, "BdPeliculas", "sTitulo");
            TFormEditarPelicula e;
            En(&e, [&] { return e.Editar_Registro(2, false); });
        } else if (ventana == QLatin1String("music")) {
            Abrir(m_datos->QryMusica, "BdMusica", "sTitulo");
            TFormEditarMusica e;
            En(&e, [&] { return e.Editar_Registro(2, false); });
        } else if (ventana == QLatin1String("song")) {
            Abrir(m_datos->QryMusicaCanciones, "BdMusicaCanciones", "sTitulo");
            TFormEditarCancion e;
            En(&e, [&] { return e.Editar_Registro(2, true, 0, false); });
        } else if (ventana == QLatin1String("lookup")) {
            std::unique_ptr<TFormEditarReferencia> e(Crear_Editor_Referencia(quint8(funcion), nullptr));
            QVERIFY(e);
            En(e.get(), [&] { return e->Editar_Registro(2); });
        }
        QVERIFY2(fallos.isEmpty(), qPrintable(fallos));
    }
};

QTEST_MAIN(tst_OrdenTabulacion)
#include "tst_OrdenTabulacion.moc"

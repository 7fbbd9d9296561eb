// The base of every window but the splash.
#include "shell/FormBase.h"

#include "base/CarpetaPrograma.h"
#include "shell/BotonCalculadora.h"
#include "shell/BotonFecha.h"
#include "shell/Calculadora.h"
#include "shell/GestorBarras.h"
#include "shell/grids/EntradasConfig.h"
#include "base/Excepciones.h"
#include "base/TablaIdioma.h"
#include "base/UtilFicheros.h"
#include "shell/UtilSistema.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QRadioButton>
#include <QLayout>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcFormBase, "tevo.shell.formbase", QtWarningMsg)

namespace {
std::function<void(const QString&)> g_aviso_idioma;

bool g_posiciones_activas = false;
const tFlag* g_recordar_posiciones = nullptr;
const tFlag* g_recordar_parametros = nullptr;
const tEntero* g_num_ejecuciones = nullptr;
const int* g_id_usuario = nullptr;

const char* const kTextoPrograma = "tevoTextoPrograma";
const char* const kTextosProgramaDentro = "tevoTextosProgramaDentro";

void Aviso_Idioma(const QString& Texto) {
    qCWarning(lcFormBase).noquote() << Texto;
    if (g_aviso_idioma) g_aviso_idioma(Texto);
}

QStringList Lineas(const QString& Texto) { return Texto.split(QLatin1Char('\n')); }

// A hint of the design is "short|long": the tooltip shows the short part, the status bar the long one.
void Poner_Hint(QObject* C, const QString& Hint) {
    const int barra = Hint.indexOf(QLatin1Char('|'));
    const QString corto = barra < 0 ? Hint : Hint.left(barra);
    const QString largo = barra < 0 ? Hint : Hint.mid(barra + 1);
    if (auto* a = qobject_cast<QAction*>(C)) {
        a->setToolTip(corto);
        a->setStatusTip(largo);
    } else if (auto* w = qobject_cast<QWidget*>(C)) {
        w->setToolTip(corto);
        w->setStatusTip(largo);
    }
}

QList<QRadioButton*> Botones_Radio(QGroupBox* Grupo) {
    return Grupo->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// One row applied to its component, by the first class that matches; keys not known for the
// class are ignored.
void Aplicar_Fila(QObject* C, const QString& Campo, const QString& Texto) {
    const bool caption = Campo == QLatin1String("Caption");
    const bool hint = Campo == QLatin1String("Hint");
    const bool items = Campo == QLatin1String("Items");
    if (auto* a = qobject_cast<QAction*>(C)) {
        if (caption) a->setText(Texto);
        if (hint) Poner_Hint(a, Texto);
        return;
    }
    if (auto* m = qobject_cast<QMenu*>(C)) {
        if (caption) m->setTitle(Texto);
        if (hint) Poner_Hint(m, Texto);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(C)) {
        if (items) {
            const int actual = combo->currentIndex();
            const QStringList lineas = Lineas(Texto);
            // The items keep their data and order; only their texts change.
            if (lineas.size() == combo->count()) {
                for (int i = 0; i < lineas.size(); ++i) combo->setItemText(i, lineas[i]);
            } else {
                combo->clear();
                combo->addItems(lineas);
                combo->setCurrentIndex(actual < combo->count() ? actual : -1);
            }
        }
        if (hint) Poner_Hint(combo, Texto);
        return;
    }
    if (auto* pestanas = qobject_cast<QTabWidget*>(C)) {
        if (items) {
            const QStringList lineas = Lineas(Texto);
            for (int i = 0; i < lineas.size() && i < pestanas->count(); ++i) pestanas->setTabText(i, lineas[i]);
        }
        if (hint) Poner_Hint(pestanas, Texto);
        return;
    }
    if (auto* barra = qobject_cast<QTabBar*>(C)) {
        if (items) {
            const QStringList lineas = Lineas(Texto);
            for (int i = 0; i < lineas.size() && i < barra->count(); ++i) barra->setTabText(i, lineas[i]);
        }
        if (hint) Poner_Hint(barra, Texto);
        return;
    }
    if (auto* grupo = qobject_cast<QGroupBox*>(C)) {
        if (caption) grupo->setTitle(Texto);
        if (items) {
            const QList<QRadioButton*> botones = Botones_Radio(grupo);
            const QStringList lineas = Lineas(Texto);
            if (lineas.size() == botones.size()) {
                for (int i = 0; i < lineas.size(); ++i) botones[i]->setText(lineas[i]);
            } else {
                Aviso_Idioma(QStringLiteral("Número de campos no coincide en tcxRadioGroup ") + grupo->objectName());
            }
        }
        if (hint) Poner_Hint(grupo, Texto);
        return;
    }
    // Date-picker and calculator buttons carry the title of their pop-up; dataset fields
    // their display label.
    if (Campo == QLatin1String("Titulo") || Campo == QLatin1String("DisplayLabel")) {
        if (auto* fecha = qobject_cast<tBotonFecha*>(C))
            fecha->Titulo = Texto;
        else if (auto* calculadora = qobject_cast<tBotonCalculadora*>(C))
            calculadora->Titulo = Texto;
        else if (C->metaObject()->indexOfProperty(Campo.toLatin1().constData()) >= 0)
            C->setProperty(Campo.toLatin1().constData(), Texto);
        return;
    }
    if (auto* w = qobject_cast<QWidget*>(C)) {
        if (caption) {
            if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(Texto);
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                b->setText(Texto);
            else if (w->isWindow())
                w->setWindowTitle(Texto);
            else if (w->metaObject()->indexOfProperty("text") >= 0)
                w->setProperty("text", Texto);
        }
        if (hint) Poner_Hint(w, Texto);
    }
}

QObject* Buscar_Componente(QObject* Raiz, const QString& Nombre) {
    if (Nombre.isEmpty()) return nullptr;
    if (Raiz->objectName() == Nombre) return Raiz;
    return Raiz->findChild<QObject*>(Nombre, Qt::FindChildrenRecursively);
}

QWidget* Ventana_Principal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w)) return w;
    return nullptr;
}
}  // namespace

class tFiltroFormBase : public QObject {
   public:
    tFiltroFormBase(tFormBase* Form, QWidget* Ventana) : QObject(Ventana), m_form(Form) {}

    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Objeto == m_form->m_ventana && !Evento->spontaneous()) {
            // Shown and hidden by the program (not a minimise or restore by the desktop). The
            // window's own show and close work may fail; its exception goes to the error reporter
            // here, as it must never unwind through Qt's event delivery (which would leave the
            // show or hide half done).
            if (Evento->type() == QEvent::Show)
                Ejecutar_Protegido([this] { m_form->Restaurar_Posicion_Ventana(); });
            else if (Evento->type() == QEvent::Hide)
                Ejecutar_Protegido([this] { m_form->Guardar_Posicion_Ventana(); });
        }
        return false;
    }

   private:
    tFormBase* m_form;
};

tFormBase::tFormBase(QWidget* Ventana) : m_ventana(Ventana) {
    m_filtro = new tFiltroFormBase(this, Ventana);
    Ventana->installEventFilter(m_filtro);
}

tFormBase::~tFormBase() {
    // The window (a base class constructed before us) outlives this part of the object: the
    // hooks must not run on it any more.
    m_ventana->removeEventFilter(m_filtro);
    delete m_filtro;
}

tFormBaseDialogo::tFormBaseDialogo(QWidget* parent) : QDialog(parent), tFormBase(this) {}

tFormBase* Form_Base(QWidget* Ventana) { return dynamic_cast<tFormBase*>(Ventana); }

void tFormBase::Preparar_Formulario() {
    if (m_preparado) return;
    m_preparado = true;
    Aplicar_LookAndFeel();
    if (iContextoAyuda == 0) iContextoAyuda = 10;
    // Fitting to the monitor waits for the first show: only then is the window's size the one it
    // appears with (a caller may still size it after its constructor), and the size its layout
    // asks for is worked out once, by the show, rather than once more here.
    if (!fIgnorarIdioma) Leer_Idioma(m_ventana);
}

void tFormBase::Ajustar_Al_Monitor() {
    // A window inside another is sized by its host's layout, not by the monitor.
    if (!m_ventana->isWindow()) return;
    QWidget* principal = Ventana_Principal();
    QScreen* monitor = principal ? principal->screen() : QGuiApplication::primaryScreen();
    if (monitor) Ajustar_Ventana_Monitor(m_ventana, monitor->geometry());
}

void tFormBase::Aplicar_Aspecto_Visual() { Aplicar_Aspecto_Controles(m_ventana); }

void tFormBase::Aplicar_LookAndFeel() {
    // Plain Qt controls take the application's one style; the grid framework's controls add
    // their look-and-feel here when they exist.
}

bool Restaurar_Ultimas_Configuraciones() { return g_recordar_parametros && *g_recordar_parametros != 0; }
bool Primera_Ejecucion() { return g_num_ejecuciones && int32_t(*g_num_ejecuciones) == 1; }
int Usuario_Configuraciones() { return g_id_usuario ? *g_id_usuario : 0; }

bool tFormBase::Posicion_Guardable() const {
    // A docked window is no window of its own; a dialog with a parent still is one.
    if (!g_posiciones_activas || fSinPosicionGuardada || !m_ventana->isWindow()) return false;
    const bool tamanio_fijo = m_ventana->minimumSize() == m_ventana->maximumSize();
    return !(fCentradoPantalla && tamanio_fijo);
}

void tFormBase::Guardar_Posicion_Ventana() {
    // The toolbars' last layout, every time the window closes.
    for (tGestorBarras* g : m_ventana->findChildren<tGestorBarras*>())
        if (g->Tag == 0 && g->Ventana() == m_ventana) Guardar_Config_Barras(g, Usuario_Configuraciones());
    if (Posicion_Guardable() && g_recordar_posiciones && QFileInfo(Carpeta_Programa()).isDir()) {
        QSettings ini(Fichero_Posiciones(), QSettings::IniFormat);
        ini.beginGroup(m_ventana->objectName());
        const Qt::WindowStates estado = m_ventana->windowState();
        if (!(estado & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
            const QRect r = Posicion_Ventana(m_ventana);
            ini.setValue(QStringLiteral("Left"), r.left());
            ini.setValue(QStringLiteral("Top"), r.top());
            ini.setValue(QStringLiteral("Width"), r.width());
            ini.setValue(QStringLiteral("Height"), r.height());
        }
        ini.setValue(QStringLiteral("Maximized"), bool(estado & Qt::WindowMaximized));
        ini.endGroup();
        ini.sync();
        // The program's settings files are its owner's only, like the options file.
        QFile::setPermissions(Fichero_Posiciones(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (ini.status() != QSettings::NoError)
            qCInfo(lcFormBase) << "window position not saved:" << m_ventana->objectName();
    }
    FormClose();
}

namespace {
// Grows Ventana to what its layout needs at its current font (a word-wrapped text to the height
// it takes at the window's width), within its monitor: a designed or saved size never cuts its
// contents. Windows of fixed size lay themselves out and are left alone.
// Base: the size the window is grown from (its own, unless it was grown before its first show).
void Ajustar_Al_Contenido(QWidget* Ventana, const QSize& Base) {
    QLayout* capa = Ventana ? Ventana->layout() : nullptr;
    // A window of fixed size lays itself out; a maximised one has the whole screen anyway.
    if (!capa || Ventana->minimumSize() == Ventana->maximumSize() ||
        (Ventana->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    capa->activate();
    QSize minimo = capa->totalMinimumSize();
    // A word-wrapped text needs more height the narrower it is: what it needs at this width.
    if (capa->hasHeightForWidth())
        minimo.setHeight(std::max(minimo.height(), capa->totalHeightForWidth(std::max(Ventana->width(), minimo.width()))));
    // A page control shows every tab's name whole: the window grows by what its tab bar lacks.
    for (QTabWidget* paginas : Ventana->findChildren<QTabWidget*>()) {
        if (!paginas->isVisibleTo(Ventana) || paginas->tabBar()->isHidden()) continue;
        const int falta = paginas->tabBar()->sizeHint().width() - paginas->tabBar()->width();
        if (falta > 0) minimo.setWidth(std::max(minimo.width(), Ventana->width() + falta));
    }
    if (QScreen* monitor = Ventana->screen()) minimo = minimo.boundedTo(monitor->availableGeometry().size());
    const QSize nuevo = Base.expandedTo(minimo);
    if (nuevo != Ventana->size()) Ventana->resize(nuevo);
}
}  // namespace

void tFormBase::Crecer_Antes_De_Mostrar() {
    QWidget* v = m_ventana;
    if (m_mostrado_una_vez || v->isVisible() || !v->isWindow() || !v->testAttribute(Qt::WA_Resized)) return;
    QLayout* capa = v->layout();
    if (!capa || capa->hasHeightForWidth() || v->minimumSize() == v->maximumSize() ||
        (v->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // Left to the show's own fitting: a window whose layout sets its minimum (Qt grows it on its
    // own), one the monitor fitting would shrink, and one with pages whose tab bars may ask for more.
    if (v->minimumWidth() == 0 || v->minimumHeight() == 0) return;
    QWidget* principal = Ventana_Principal();
    const QScreen* monitor = principal ? principal->screen() : QGuiApplication::primaryScreen();
    QScreen* propio = v->screen();
    if (!monitor || !propio || monitor->geometry().width() < 700 || v->width() > monitor->geometry().width() ||
        v->height() > monitor->geometry().height())
        return;
    if (v->findChild<QTabWidget*>()) return;
    v->ensurePolished();
    const QSize nuevo = v->size().expandedTo(capa->totalMinimumSize().boundedTo(propio->availableGeometry().size()));
    if (nuevo == v->size()) return;
    m_tamano_previo = v->size();
    v->resize(nuevo);
    m_tamano_crecido = nuevo;
}

void tFormBase::Restaurar_Posicion_Ventana() {
    Preparar_Formulario();
    // Before the saved position, which then keeps its own size.
    if (!m_mostrado_una_vez) Ajustar_Al_Monitor();
    Aplicar_Aspecto_Visual();
    // The toolbars' layout, once per window life.
    if (!m_mostrado_una_vez)
        for (tGestorBarras* g : m_ventana->findChildren<tGestorBarras*>())
            if (g->Tag == 0 && g->Ventana() == m_ventana)
                Restaurar_Config_Barras(g, Restaurar_Ultimas_Configuraciones(), Primera_Ejecucion(),
                                        Usuario_Configuraciones());
    FormShow();
    if (Posicion_Guardable() && g_recordar_posiciones && *g_recordar_posiciones &&
        QFileInfo::exists(Fichero_Posiciones())) {
        QSettings ini(Fichero_Posiciones(), QSettings::IniFormat);
        ini.beginGroup(m_ventana->objectName());
        const int izquierda = ini.value(QStringLiteral("Left"), 0).toInt();
        const int arriba = ini.value(QStringLiteral("Top"), 0).toInt();
        const int ancho = ini.value(QStringLiteral("Width"), 0).toInt();
        const int alto = ini.value(QStringLiteral("Height"), 0).toInt();
        const bool maximizada = ini.value(QStringLiteral("Maximized"), false).toBool();
        ini.endGroup();
        if (izquierda != 0 && arriba != 0 && ancho != 0 && alto != 0) {
            Colocar_Ventana(m_ventana, QRect(izquierda, arriba, ancho, alto));
            // A position saved on a monitor that is gone would leave the window out of reach.
            if (!Formulario_Visible_En_Monitor(m_ventana)) Devolver_Formulario_Monitor(m_ventana);
        }
        if (maximizada)
            m_ventana->setWindowState(m_ventana->windowState() | Qt::WindowMaximized);
        else
            m_ventana->setWindowState(m_ventana->windowState() & ~Qt::WindowMaximized);
    }
    // Grown before the show and left so since: fitted from the size it had before, as if it had not been.
    const QSize base =
        m_tamano_crecido.isValid() && m_ventana->size() == m_tamano_crecido ? m_tamano_previo : m_ventana->size();
    m_tamano_crecido = QSize();
    Ajustar_Al_Contenido(m_ventana, base);
    m_mostrado_una_vez = true;
}


// The rows of Clase applied to the components inside Raiz. Ventana: the window Raiz is, whose
// caption the caption row gives (it may name a component of the window's own name); a part of a
// window (Parte) takes no caption row.
static void Aplicar_Filas_Idioma(QObject* Raiz, const QString& Clase, QWidget* Ventana, bool Parte) {
    std::vector<tFilaIdioma> filas;
    try {
        filas = Filas_Idioma(Clase);
    } catch (const tErrorIdioma& e) {
        Aviso_Idioma(QString::fromStdString(e.what()));
        return;
    }
    QObject* anterior = nullptr;
    for (const tFilaIdioma& f : filas) {
        if (f.sCampo == QLatin1String("FormCaption") && (Parte || (f.sTraduccion && Ventana))) {
            if (!Parte) Ventana->setWindowTitle(*f.sTraduccion);
            continue;
        }
        QObject* c = (anterior && anterior->objectName() == f.sControl) ? anterior : Buscar_Componente(Raiz, f.sControl);
        anterior = c;
        if (!c) continue;
        if (!f.sTraduccion) {
            Aviso_Idioma(QStringLiteral("Campo ") + f.sControl + QLatin1Char('.') + f.sCampo + QStringLiteral(" no traducido"));
            continue;
        }
        Aplicar_Fila(c, f.sCampo, *f.sTraduccion);
    }
}

void Leer_Idioma(QObject* Componente) {
    if (!Componente) return;
    QWidget* ventana = qobject_cast<QWidget*>(Componente);
    tFormBase* form = ventana ? Form_Base(ventana) : nullptr;
    if (form && form->Traducido()) return;
    if (!Tabla_Idioma_Abierta()) {
        Aviso_Idioma(QStringLiteral("Error %1.Leer_Idioma: base de datos de idioma cerrada").arg(Componente->objectName()));
        return;
    }
    if (form) form->Marcar_Traducido();
    Aplicar_Filas_Idioma(Componente, QString::fromLatin1(Componente->metaObject()->className()), ventana, false);
}

void Leer_Idioma_Parte(QWidget* Ventana, QWidget* Parte) {
    if (!Ventana || !Parte) return;
    tFormBase* form = Form_Base(Ventana);
    // Only a window translated at its creation has its later parts translated.
    if (!form || form->fIgnorarIdioma || !form->Traducido() || !Tabla_Idioma_Abierta()) return;
    Aplicar_Filas_Idioma(Parte, QString::fromLatin1(Ventana->metaObject()->className()), nullptr, true);
}

void Usar_Aviso_Idioma(std::function<void(const QString&)> Aviso) { g_aviso_idioma = std::move(Aviso); }

void Marcar_Texto_Programa(QObject* Componente) {
    if (Componente) Componente->setProperty(kTextoPrograma, true);
}
void Marcar_Textos_Programa_Dentro(QObject* Raiz) {
    if (Raiz) Raiz->setProperty(kTextosProgramaDentro, true);
}
bool Es_Texto_Programa(const QObject* Componente) {
    if (!Componente) return false;
    if (Componente->property(kTextoPrograma).toBool()) return true;
    for (const QObject* o = Componente; o; o = o->parent())
        if (o->property(kTextosProgramaDentro).toBool()) return true;
    return false;
}

void Usar_Posiciones_Guardadas(bool Activar, const tFlag* Recordar_Posiciones, const tFlag* Recordar_Parametros,
                               const tEntero* Num_Ejecuciones, const int* Id_Usuario) {
    g_posiciones_activas = Activar;
    g_recordar_posiciones = Recordar_Posiciones;
    g_recordar_parametros = Recordar_Parametros;
    g_num_ejecuciones = Num_Ejecuciones;
    g_id_usuario = Id_Usuario;
}

bool Posiciones_Guardadas_Activas() { return g_posiciones_activas; }

QString Fichero_Posiciones() { return Fichero_Programa(QStringLiteral(".ini"), false); }

QSize Ajustar_Tamanio_Monitor(const QSize& Ventana, const QSize& Monitor, bool Ventana_Principal) {
    if (Monitor.width() <= 0 || Monitor.height() <= 0) return Ventana;
    QSize r = Ventana;
    if (Monitor.width() >= 700) {
        // Halves to even, as the design's rounding does.
        if (r.width() > Monitor.width()) r.setWidth(int(std::nearbyint(Monitor.width() * 0.9)));
        if (r.height() > Monitor.height()) r.setHeight(int(std::nearbyint(Monitor.height() * 0.9)));
        return r;
    }
    if (Ventana_Principal) return r;
    double p = 0;
    if (Ventana.width() > Monitor.width()) p = std::max(p, (double(Ventana.width()) / Monitor.width() - 1) * 100);
    if (Ventana.height() > Monitor.height()) p = std::max(p, (double(Ventana.height()) / Monitor.height() - 1) * 100);
    if (p <= 0) return r;
    const int factor = int(std::nearbyint(100 - p));
    return QSize(Ventana.width() * factor / 100, Ventana.height() * factor / 100);
}

void Ajustar_Ventana_Monitor(QWidget* Ventana, const QRect& Monitor) {
    const bool principal = Ventana->objectName().toUpper() == QLatin1String("FORMPRINCIPAL");
    // Before its first show a window that nobody sized will take its layout's size.
    const QSize antes = Ventana->testAttribute(Qt::WA_Resized) ? Ventana->size() : Ventana->sizeHint();
    const QSize despues = Ajustar_Tamanio_Monitor(antes, Monitor.size(), principal);
    if (despues == antes) return;
    if (Ventana->minimumSize() == Ventana->maximumSize())
        Ventana->setFixedSize(despues);
    else {
        Ventana->setMinimumSize(Ventana->minimumSize().boundedTo(despues));
        Ventana->resize(despues);
    }
}

// Small shared routines of the common unit.
#include "shell/Comun.h"

#include "shell/AspectoFormBase.h"
#include "shell/ComunImagenes.h"
#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "base/InfoFuente.h"
#include "shell/PreguntasEdicion.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "base/ListasFunciones.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

tFormMdi* FormMdiActivo = nullptr;

int Ancho_Pantalla() { return Ancho_Monitor_Opciones(); }

void Aplicar_Opciones_Aspecto() {
    // The base form never reads the configuration: it gets the values and references here.
    Usar_Aspecto(Opciones.fuGeneral, Opciones.fuEdicion, Opciones.fuCabeceraGrids, Opciones.fuGrids,
                 Opciones.fuImpresion, Opciones.fuMemosImpresion, uint32_t(int32_t(Opciones.cGrids)),
                 Opciones.fBarrasMultilinea != 0);
    Usar_Opciones_Aspecto(&Opciones.fResaltarTexto, &Opciones.iEdicionLookup, &Opciones.iListasLookup);
    // Menus, toolbars, the status bar and every box that sets no font of its own follow the
    // general font at once: it is the application's font. A pop-up menu is a window of its own
    // and inherits nothing from the window that owns it, so the class fonts a desktop theme may
    // have set for menus are replaced too.
    if (Opciones.fuGeneral.Nombre.Longitud > 0 && int32_t(Opciones.fuGeneral.Tamanio) > 0) {
        QFont general = QApplication::font();
        Info_A_Fuente(Opciones.fuGeneral, &general, nullptr);
        if (general != QApplication::font()) {
            QApplication::setFont(general);
            for (const char* clase : {"QMenu", "QMenuBar", "QToolBar", "QStatusBar", "QMessageBox"})
                QApplication::setFont(general, clase);
            // A window built earlier gave its bars, and every control on them, the general font
            // of that time as a font of their own, which a new application font does not reach.
            for (QWidget* ventana : QApplication::topLevelWidgets()) {
                auto* marco = qobject_cast<QMainWindow*>(ventana);
                if (!marco) continue;
                QList<QWidget*> barras{marco->menuWidget()};
                for (QToolBar* b : marco->findChildren<QToolBar*>()) barras << b;
                if (QStatusBar* estado = marco->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
                    barras << estado;
                for (QWidget* barra : barras) {
                    if (!barra) continue;
                    barra->setFont(general);
                    for (QWidget* w : barra->findChildren<QWidget*>())
                        if (!w->isWindow()) w->setFont(general);
                }
            }
        }
    }
}

namespace {
// Selects the whole text of an information field when it gets the focus. Deferred, because a
// mouse click that gave the focus would otherwise place the caret and drop the selection.
class tSeleccionarAlEntrar : public QObject {
   public:
    using QObject::QObject;

   protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() == QEvent::FocusIn) {
            if (auto* e = qobject_cast<QLineEdit*>(Objeto))
                QTimer::singleShot(0, e, [e]() { e->selectAll(); });
            else if (auto* t = qobject_cast<QTextEdit*>(Objeto))
                QTimer::singleShot(0, t, [t]() { t->selectAll(); });
        }
        return false;
    }
};

void Aplicar_Fuente_Color_Info(QWidget* w, QPalette::ColorRole Fondo, QPalette::ColorRole Texto) {
    QFont fuente = w->font();
    Info_A_Fuente(Opciones.fuCamposInfo, &fuente, nullptr);
    w->setFont(fuente);
    QPalette p = w->palette();
    p.setColor(Fondo, Color_De_Windows(uint32_t(int32_t(Opciones.cCamposInfo))));
    p.setColor(Texto, Color_De_Windows(uint32_t(int32_t(Opciones.fuCamposInfo.Color))));
    w->setPalette(p);
}

void Preparar_Campo_Info(QWidget* w, bool Seleccionar) {
    // Out of the tab order, but still reachable with the mouse so the text can be copied.
    w->setFocusPolicy(Qt::ClickFocus);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setFrame(true);
        e->setReadOnly(true);
    } else if (auto* f = qobject_cast<QFrame*>(w)) {
        f->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        if (auto* t = qobject_cast<QTextEdit*>(w)) t->setReadOnly(true);
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setReadOnly(true);
    }
    if (Seleccionar && !w->property("tevoSeleccionInfo").toBool()) {
        w->installEventFilter(new tSeleccionarAlEntrar(w));
        w->setProperty("tevoSeleccionInfo", true);
    }
    Aplicar_Fuente_Color_Info(w, QPalette::Base, QPalette::Text);
}

QList<QWidget*> Hijos(QWidget* w) { return w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly); }

// A display panel: a plain frame, or a label named as a panel by the window's design.
bool Es_Panel(QWidget* w) {
    if (w->metaObject() == &QFrame::staticMetaObject) return true;
    return qobject_cast<QLabel*>(w) && w->objectName().startsWith(QLatin1String("Panel"), Qt::CaseInsensitive);
}

void Preparar_Recursivo(QWidget* w) {
    for (QWidget* h : Hijos(w)) {
        if (qobject_cast<QLineEdit*>(h) || qobject_cast<QTextEdit*>(h)) {
            Preparar_Campo_Info(h, true);
        } else if (qobject_cast<QPlainTextEdit*>(h)) {
            Preparar_Campo_Info(h, false);  // memos keep the caret where the user clicks
        } else if (Es_Panel(h) && Hijos(h).isEmpty()) {
            h->setFocusPolicy(Qt::NoFocus);
            h->setAutoFillBackground(true);
            Aplicar_Fuente_Color_Info(h, QPalette::Window, QPalette::WindowText);
        } else if (!Hijos(h).isEmpty()) {
            Preparar_Recursivo(h);
        }
    }
}

// A menu caption without its accelerator: a single "&" goes, a doubled one (a real ampersand)
// stays doubled, because the tab caption reads "&" the same way.
QString Sin_Acelerador(const QString& Texto) {
    QString r;
    r.reserve(Texto.size());
    for (int i = 0; i < Texto.size(); ++i) {
        if (Texto.at(i) == QLatin1Char('&')) {
            if (i + 1 < Texto.size() && Texto.at(i + 1) == QLatin1Char('&')) {
                r += QLatin1String("&&");
                ++i;
            }
            continue;
        }
        r += Texto.at(i);
    }
    return r;
}

void Marcar_Unico(QMenu* Menu, int Indice) {
    const QList<QAction*> acciones = Menu->actions();
    for (int i = 0; i < acciones.size(); ++i) {
        QAction* a = acciones.at(i);
        if (i == Indice) {
            a->setCheckable(true);
            a->setChecked(true);
        } else if (a->isCheckable()) {
            a->setChecked(false);
        }
    }
}
}  // namespace

void Preparar_Paneles_Info(QWidget* Contenedor, QMenu* Menu) {
    if (!Contenedor) return;
    Preparar_Recursivo(Contenedor);
    auto* paginas = qobject_cast<QTabWidget*>(Contenedor);
    if (paginas && Menu && Contenedor->objectName().compare(QLatin1String("pcInfo"), Qt::CaseInsensitive) == 0) {
        const QList<QAction*> acciones = Menu->actions();
        // Only what differs: each text or picture set lays the shown tabs out again, even when
        // it is the one the tab already has.
        for (int i = 0; i < paginas->count() && i < acciones.size(); ++i) {
            const QString texto = Sin_Acelerador(acciones.at(i)->text());
            if (paginas->tabText(i) != texto) paginas->setTabText(i, texto);
            // A designed picture goes; the mark of a page that holds data for the shown record
            // stays (the look applied again after the options are changed must not drop it).
            if (!paginas->tabIcon(i).isNull() && !Pestana_Marcada(paginas, i)) paginas->setTabIcon(i, QIcon());
        }
    }
}

void Marcar_Menu_Pagina_Activa(QMenu* Menu, QAction* Segundo, QTabWidget* Paginas) {
    if (!Menu || !Paginas) return;
    int i = Paginas->currentIndex();
    const QList<QAction*> acciones = Menu->actions();
    if (i < 0 || i >= acciones.size()) return;
    if (acciones.at(i)->isSeparator()) ++i;
    if (i >= acciones.size()) return;
    Marcar_Unico(Menu, i);
    if (Segundo && Segundo->menu() && i < Segundo->menu()->actions().size()) Marcar_Unico(Segundo->menu(), i);
}

QUrl Url_Telefono(const QString& Numero) {
    QString marcado;
    const QString n = Numero.trimmed();
    for (int i = 0; i < n.size(); ++i) {
        const QChar c = n.at(i);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('*') || c == QLatin1Char('#'))
            marcado += c;
        else if (c == QLatin1Char('+') && marcado.isEmpty())
            marcado += c;
        else if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('(') ||
                 c == QLatin1Char(')'))
            continue;
        else
            return QUrl();
    }
    if (marcado.isEmpty() || marcado == QLatin1String("+")) return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(marcado, QUrl::DecodedMode);  // "#" is encoded, so it cannot start a fragment
    return url;
}

bool Marcar_Telefono(const QString& Nombre, const QString& Numero) {
    if (Numero.isEmpty()) return false;
    const QString titulo = QStringLiteral("Phone Dialer");
    const QString parte = Nombre.trimmed();
    const QUrl url = Url_Telefono(Numero);
    if (url.isEmpty()) {
        Avisar(titulo,
               parte.isEmpty() ? QStringLiteral("The phone number \"%1\" cannot be dialed.").arg(Numero)
                               : QStringLiteral("The phone number \"%1\" of %2 cannot be dialed.").arg(Numero, parte),
               taError);
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        Avisar(titulo, QStringLiteral("The phone call has not been successful"), taError);
        return false;
    }
    return true;
}

bool Pedir_Confirmacion_Borrar(const QString& Descripcion, bool Extendido) {
    const bool preguntar = Opciones.fConfirmarBorrado != 0 || (Extendido && Opciones.fVerDatosBorrado != 0);
    return preguntar ? Confirmar_Eliminar_Registro(Descripcion) : true;
}

namespace {
tEditorDocumentoRtf g_editor_rtf = nullptr;
}

void Registrar_Editor_Documento_Rtf(tEditorDocumentoRtf Editor) { g_editor_rtf = Editor; }

QString Titulo_Registro(tDataset* Dataset) {
    try {
        if (!Dataset || !FormModuloDatos || !Dataset->Active()) return {};
        const quint8 funcion = FormModuloDatos->Funcion_De_Dataset(Dataset);
        const QString titulo = Dataset->FieldByName(TFormModuloDatos::Campo_Titulo(funcion)).AsString();
        const QString plural = funcion < Lista_Funciones.size() ? Lista_Funciones.at(funcion) : QString();
        return plural.isEmpty() ? titulo : QStringLiteral("%1: %2").arg(plural, titulo);
    } catch (const std::exception&) {
        return {};
    }
}

bool Abrir_Documento_Rtf(int Modo, tFuenteDatos* Fuente, const QString& Campo) {
    if (!g_editor_rtf) return false;
    const QString titulo = Fuente ? Titulo_Registro(Fuente->DataSet()) : QString();
    return g_editor_rtf(Modo, Fuente, Campo, Opciones.fMemoAmpliado, false, titulo);
}

bool Comando_Documento_Rtf(int Modo, tDataset* Dataset, tDataset* Vivo, const QString& Campo,
                           const std::function<void()>& Despues) {
    if (!Dataset || !Dataset->Active() || Dataset->IsEmpty()) return false;
    tDataset* destino = Dataset;
    bool abierto_aqui = false;
    // A read-only browse result is changed through its live twin, on the same record.
    if (Modo != 0 && Vivo && Vivo != Dataset) {
        const QVariant clave = Dataset->FieldByName(QStringLiteral("Id")).Value();
        if (!Vivo->Active()) {
            Vivo->Open();
            abierto_aqui = true;
        }
        if (!Vivo->Locate(QStringLiteral("Id"), {clave})) {
            if (abierto_aqui) Vivo->Close();
            return false;
        }
        destino = Vivo;
    }
    struct tCierre {
        tDataset* d;
        bool cerrar;
        ~tCierre() {
            if (cerrar && d->Active()) {
                if (d->State() == dsEdit || d->State() == dsInsert) d->Cancel();
                d->Close();
            }
        }
    } cierre{destino, abierto_aqui};
    tFuenteDatos fuente;  // no automatic edit: the command decides when the record is edited
    fuente.SetDataSet(destino);
    bool cambiado = false;
    if (Modo == 0) {
        Abrir_Documento_Rtf(0, &fuente, Campo);
    } else if (Modo == 1) {
        const bool editado_aqui = destino->State() == dsBrowse;
        if (editado_aqui) destino->Edit();
        if (Abrir_Documento_Rtf(1, &fuente, Campo)) {
            if (editado_aqui) {
                destino->Post();
                cambiado = true;
                if (destino != Dataset) Dataset->Replicar_Registro(*destino, destino->FieldByName(QStringLiteral("Id")).Value());
                if (Despues) Despues();
            }
        } else if (editado_aqui) {
            destino->Cancel();
        }
    } else if (Modo == 3) {
        if (!Confirmar(QString(), QStringLiteral("Do you want to delete the document text?"), true, taConfirmacion,
                       tbSiNo))
            return false;
        destino->Edit();
        try {
            destino->FieldByName(Campo).Clear();
            destino->Post();
        } catch (...) {
            destino->Cancel();
            throw;
        }
        cambiado = true;
        if (destino != Dataset) Dataset->Replicar_Registro(*destino, destino->FieldByName(QStringLiteral("Id")).Value());
        if (Despues) Despues();
    }
    return cambiado;
}

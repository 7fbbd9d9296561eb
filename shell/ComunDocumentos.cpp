// The shared document commands and the preparation of the rich-text controls.
#include "shell/ComunDocumentos.h"

#include "data/CopiarCampos.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/dbctrls/DBRichEdit.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "shell/EnlacesDocumento.h"
#include "base/Excepciones.h"
#include "shell/FormBase.h"
#include "shell/FormMdi.h"
#include "shell/MenuAdjunto.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>

namespace {
tComandosDocumentoRtf* g_comandos = nullptr;
const QString kCampoDocumento = QStringLiteral("mDocRtf");

QTextEdit* Control_Documento(QWidget* Ventana) {
    return Ventana ? Ventana->findChild<QTextEdit*>(kCampoDocumento) : nullptr;
}

// The dataset behind a document control: its own data source's when it is bound, else the list's.
tDataset* Dataset_Documento(tFormMdi* Ventana, QTextEdit* Control) {
    if (auto* db = qobject_cast<tDBRichEdit*>(Control); db && db->DataSet()) return db->DataSet();
    return Ventana ? Ventana->Dataset() : nullptr;
}

QString Campo_Documento(QTextEdit* Control) {
    if (auto* db = qobject_cast<tDBRichEdit*>(Control); db && !db->DataField().isEmpty()) return db->DataField();
    return kCampoDocumento;
}

// The live twin to write through when the list holds a read-only result, with the SQL of the
// list's condition so that the record shown is in it; null when the list is editable itself.
tDataset* Vivo_De(tDataset* Dataset) {
    auto* q = dynamic_cast<tQuery*>(Dataset);
    if (!q || q->RequestLive || !FormModuloDatos) return nullptr;
    auto* vivo = dynamic_cast<tQuery*>(Query_Vivo(*Dataset, FormModuloDatos->Datasets()));
    if (vivo && !vivo->Active())
        FormModuloDatos->Asignar_Sql_Vivo(FormModuloDatos->Funcion_De_Dataset(Dataset), TFormModuloDatos::meEditar,
                                          *vivo);
    return vivo;
}

// Links, cursor and double click of a document control.
class tFiltroTextoRtf : public QObject {
   public:
    tFiltroTextoRtf(QTextEdit* Control, bool Editor)
        : QObject(Control), m_control(Control), m_vista(Control->viewport()), m_editor(Editor) {}

   protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        // Only the mouse matters here. Other events reach the viewport while the control is being
        // destroyed (QWidget's destructor deletes the viewport after the text control's own part
        // is gone), when no member of the control may be called: the type is looked at first,
        // and the viewport is known by the pointer kept, not asked of the control.
        const QEvent::Type tipo = Evento->type();
        if (tipo != QEvent::MouseButtonRelease && tipo != QEvent::MouseMove && tipo != QEvent::MouseButtonDblClick)
            return false;
        if (!m_control || !m_vista || Objeto != m_vista) return false;
        switch (tipo) {
            case QEvent::MouseButtonRelease: {
                auto* m = static_cast<QMouseEvent*>(Evento);
                const QString enlace = m_control->anchorAt(m->position().toPoint());
                const bool un_click = !m_editor || m_control->isReadOnly() || (m->modifiers() & Qt::ControlModifier);
                if (m->button() == Qt::LeftButton && !enlace.isEmpty() && un_click &&
                    !m_control->textCursor().hasSelection()) {
                    Seguir_Enlace_Documento(m_control, enlace);
                    return true;
                }
                return false;
            }
            case QEvent::MouseMove: {
                const QPoint p = static_cast<QMouseEvent*>(Evento)->position().toPoint();
                if (!m_control->anchorAt(p).isEmpty())
                    m_control->viewport()->setCursor(Qt::PointingHandCursor);
                else if (m_control->isReadOnly())
                    m_control->viewport()->unsetCursor();
                else
                    m_control->viewport()->setCursor(Qt::ArrowCursor);
                return false;
            }
            case QEvent::MouseButtonDblClick: {
                const tDobleClickDocRtf que = Doble_Click_Doc_Rtf(Opciones.fMemoAmpliado != 0, m_control->isReadOnly());
                if (que == tDobleClickDocRtf::Nada) return false;
                if (m_editor)
                    Abrir_Campo_Propio(que);
                else if (tComandosDocumentoRtf* c = tComandosDocumentoRtf::Instancia()) {
                    // The states the menu would show now: a command the record or the rights
                    // do not allow stays off and the click does nothing.
                    c->Habilitar_Acciones();
                    (que == tDobleClickDocRtf::Ver ? c->AccVerDocRtf : c->AccEditarDocRtf)->trigger();
                }
                return true;
            }
            default: return false;
        }
    }

   private:
    // An item editor's control: the full editor on the same field, which the item editor posts.
    void Abrir_Campo_Propio(tDobleClickDocRtf Que) {
        auto* db = qobject_cast<tDBRichEdit*>(m_control.data());
        if (!db || !db->DataSource() || !db->DataSet()) return;
        Ejecutar_Protegido([&] {
            Abrir_Documento_Rtf(Que == tDobleClickDocRtf::Ver ? 0 : 1, db->DataSource(), db->DataField());
            db->Cargar_Campo();
        });
    }

    QPointer<QTextEdit> m_control;
    QPointer<QWidget> m_vista;
    bool m_editor;
};

void Preparar_Comun(QTextEdit* Control, bool Editor) {
    Control->setLineWrapMode(QTextEdit::WidgetWidth);
    QPalette p = Control->palette();
    p.setColor(QPalette::Link, QColor(0, 0, 128));  // navy
    Control->setPalette(p);
    // Out of the tab order while it only shows; the mouse still reaches it to copy text.
    Control->setFocusPolicy(Control->isReadOnly() ? Qt::ClickFocus : Qt::StrongFocus);
    if (Control->isReadOnly())
        Control->viewport()->unsetCursor();
    else
        Control->viewport()->setCursor(Qt::ArrowCursor);
    Control->viewport()->setMouseTracking(true);
    if (!Control->property("tevoPreparadoRtf").toBool()) {
        Control->viewport()->installEventFilter(new tFiltroTextoRtf(Control, Editor));
        Control->setProperty("tevoPreparadoRtf", true);
    }
}
}  // namespace

tAccionesDocRtf Acciones_Doc_Rtf(bool Hay_Registros, bool Documento_Vacio, bool Multiusuario, bool Conectado,
                                 quint8 Derechos) {
    const quint8 d = !Multiusuario ? quint8(0xFF) : (Conectado ? Derechos : quint8(0));
    const bool modificar = d & drModificar, imprimir = d & drImprimir;
    tAccionesDocRtf a;
    a.Ver = Hay_Registros && !Documento_Vacio && modificar;
    a.Editar = Hay_Registros && modificar;
    a.Eliminar = Hay_Registros && !Documento_Vacio && modificar;
    a.Imprimir = Hay_Registros && !Documento_Vacio && imprimir;
    return a;
}

tDobleClickDocRtf Doble_Click_Doc_Rtf(bool Maximizar_Memos, bool Solo_Lectura) {
    if (!Maximizar_Memos) return tDobleClickDocRtf::Nada;
    return Solo_Lectura ? tDobleClickDocRtf::Ver : tDobleClickDocRtf::Editar;
}

void Hint_Documento_Rtf(QWidget* Control, tDataset* Dataset) {
    if (!Control) return;
    try {
        if (!Dataset || !Dataset->Active()) throw std::runtime_error("no open dataset");
        const tCampo& c = Dataset->FieldByName(kCampoDocumento);
        Control->setToolTip(c.IsNull() ? QStringLiteral("Text document")
                                       : QStringLiteral("Text document (%1 bytes)").arg(Rtf_De_Campo(c).size()));
    } catch (const std::exception&) {
        Control->setToolTip(QString());
    }
}

tComandosDocumentoRtf::tComandosDocumentoRtf(QWidget* Padre) : QObject(Padre) {
    setObjectName(QStringLiteral("ComandosDocumentoRtf"));
    auto accion = [this](const char* Nombre, const QString& Texto, int Modo) {
        auto* a = new QAction(Texto, this);
        a->setObjectName(QLatin1String(Nombre));
        Marcar_Texto_Programa(a);
        connect(a, &QAction::triggered, this, [this, a, Modo] {
            // The rights and the record are checked again when the command runs, not only when
            // the menu was shown.
            Habilitar_Acciones();
            if (!a->isEnabled()) return;
            if (Modo < 0)
                Ejecutar_Protegido([this] { Imprimir(); });
            else
                Ejecutar_Protegido([this, Modo] { Ejecutar(Modo); });
        });
        return a;
    };
    AccVerDocRtf = accion("AccVerDocRtf", QStringLiteral("View document"), 0);
    AccEditarDocRtf = accion("AccEditarDocRtf", QStringLiteral("Edit document"), 1);
    AccEliminarDocRtf = accion("AccEliminarDocRtf", QStringLiteral("Delete document"), 3);
    AccImprimirDocRtf = accion("AccImprimirDocRtf", QStringLiteral("Print document"), -1);
    MenuDocRtf = Crear_Menu_Adjunto(Padre, QStringLiteral("MenuDocRtf"), AccVerDocRtf, AccEditarDocRtf,
                                    AccEliminarDocRtf, AccImprimirDocRtf);
    m_menu = MenuDocRtf;
    connect(MenuDocRtf, &QMenu::aboutToShow, this, &tComandosDocumentoRtf::Habilitar_Acciones);
    g_comandos = this;
}

tComandosDocumentoRtf::~tComandosDocumentoRtf() {
    if (g_comandos == this) g_comandos = nullptr;
    // The menu belongs to the owning window too, which may already have freed it.
    delete m_menu.data();
}

tComandosDocumentoRtf* tComandosDocumentoRtf::Instancia() { return g_comandos; }

void tComandosDocumentoRtf::Habilitar_Acciones() {
    tFormMdi* ventana = FormMdiActivo;
    QTextEdit* control = Control_Documento(ventana);
    tDataset* d = control ? Dataset_Documento(ventana, control) : nullptr;
    tAccionesDocRtf a;
    if (d) {
        const bool hay = d->Active() && d->RecordCount() > 0;
        a = Acciones_Doc_Rtf(hay, control->document()->isEmpty(), Es_Multiusuario(), Conectado_Servidor(), Derechos_Dataset(d));
    }
    AccVerDocRtf->setEnabled(a.Ver);
    AccEditarDocRtf->setEnabled(a.Editar);
    AccEliminarDocRtf->setEnabled(a.Eliminar);
    // Nothing prints a document yet: the command waits for it rather than doing nothing.
    AccImprimirDocRtf->setEnabled(a.Imprimir && bool(Imprimir_Documento));
}

bool tComandosDocumentoRtf::Ejecutar(int Modo) {
    tFormMdi* ventana = FormMdiActivo;
    QTextEdit* control = Control_Documento(ventana);
    tDataset* d = control ? Dataset_Documento(ventana, control) : nullptr;
    if (!d) return false;
    tDataset* vivo = Modo == 0 ? nullptr : Vivo_De(d);
    const QPointer<QTextEdit> guardado(control);
    return Comando_Documento_Rtf(Modo, d, vivo, Campo_Documento(control), [d, guardado] {
        // The list refreshes its information pages as after a move to the record.
        if (d->AfterScroll) d->AfterScroll(*d);
        if (auto* db = qobject_cast<tDBRichEdit*>(guardado.data())) db->Cargar_Campo();
        if (guardado) Hint_Documento_Rtf(guardado, d);
    });
}

void tComandosDocumentoRtf::Imprimir() {
    tFormMdi* ventana = FormMdiActivo;
    QTextEdit* control = Control_Documento(ventana);
    if (!control || !Imprimir_Documento) return;
    Imprimir_Documento(control, Titulo_Registro(Dataset_Documento(ventana, control)));
}

void Preparar_DocRtf_Info(QWidget* Ventana) {
    QTextEdit* control = Control_Documento(Ventana);
    if (!control) return;
    Preparar_Comun(control, false);
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, control, [control](const QPoint& Punto) {
        tComandosDocumentoRtf* c = tComandosDocumentoRtf::Instancia();
        if (!c) return;
        c->MenuDocRtf->popup(control->viewport()->mapToGlobal(Punto));
    });
}

void Preparar_Texto_Rtf(QTextEdit* Control) {
    if (!Control) return;
    Preparar_Comun(Control, true);
    Control->setAcceptDrops(true);
}

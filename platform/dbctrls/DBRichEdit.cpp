// The data-aware rich-text control.
#include "platform/dbctrls/DBRichEdit.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/richtext/EscritorRtf.h"
#include "platform/richtext/LectorRtf.h"

#include <QTextDocument>

QString Texto_Campo_Rtf(const QByteArray& Rtf) { return QString::fromLatin1(Rtf); }

QByteArray Rtf_De_Campo(const tCampo& Campo) {
    if (Campo.IsNull()) return {};
    const QVariant v = Campo.Value();
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    const QString s = v.toString();
    // RTF keeps to bytes; a text with characters beyond Latin-1 is plain text typed elsewhere.
    for (QChar c : s)
        if (c.unicode() > 0xFF) return s.toUtf8();
    return s.toLatin1();
}

void Leer_Documento_Campo(const tCampo& Campo, QTextDocument* Cuerpo, QTextDocument* Cabecera, QTextDocument* Pie) {
    if (Cabecera) Cabecera->clear();
    if (Pie) Pie->clear();
    Cuerpo->clear();
    if (Campo.IsNull()) return;
    const QByteArray datos = Rtf_De_Campo(Campo);
    if (Es_Rtf(datos)) {
        tLectorRtf lector;
        if (lector.Leer(datos, Cuerpo, Cabecera, Pie)) return;
    }
    // Not RTF, or RTF the reader refuses: the text is shown as it is rather than lost.
    Cuerpo->setPlainText(Campo.AsString());
}

tDBRichEdit::tDBRichEdit(QWidget* Padre)
    : QTextEdit(Padre), m_cabecera(std::make_unique<QTextDocument>()), m_pie(std::make_unique<QTextDocument>()) {
    setAcceptRichText(true);
    // Checking as you type marks the words again whenever the text shows: that changes nothing
    // the record holds and must not put it into editing (a document page merely looked at would
    // ask to cancel modifications). A user's edit leaves the document modified or its undo steps
    // changed; an undo back to the text shown leaves a redo step, but counts it only after it has
    // told of its change, so an unmodified document with the steps it was shown with is looked at
    // again once the change is done.
    const auto sin_cambio = [this] {
        const QTextDocument* d = document();
        return !d->isModified() && d->availableUndoSteps() == m_deshacer_cargado &&
               d->isRedoAvailable() == m_rehacer_cargado;
    };
    const auto aplicar = [this] {
        Escribir_Campo();
        Q_EMIT Cambiado();
    };
    connect(document(), &QTextDocument::contentsChanged, this, [this, sin_cambio, aplicar] {
        if (m_cargando) return;
        if (!sin_cambio()) {
            aplicar();
            return;
        }
        QMetaObject::invokeMethod(
            this,
            [this, sin_cambio, aplicar] {
                if (!m_cargando && !sin_cambio()) aplicar();
            },
            Qt::QueuedConnection);
    });
}

tDBRichEdit::~tDBRichEdit() = default;

void tDBRichEdit::SetDataSource(tFuenteDatos* Fuente) {
    if (m_fuente) disconnect(m_fuente, nullptr, this, nullptr);
    m_fuente = Fuente;
    if (Fuente) {
        connect(Fuente, &tFuenteDatos::Desplazado, this, &tDBRichEdit::Cargar_Campo);
        connect(Fuente, &tFuenteDatos::DatosCambiados, this, &tDBRichEdit::Cargar_Campo);
        connect(Fuente, &tFuenteDatos::EstadoCambiado, this, &tDBRichEdit::Cargar_Campo);
        connect(Fuente, &tFuenteDatos::RegistroCambiado, this, [this](tCampo* C) {
            if (!C || C == Field()) Cargar_Campo();
        });
    }
    Cargar_Campo();
}

void tDBRichEdit::SetDataField(const QString& Campo) {
    m_campo = Campo;
    Cargar_Campo();
}

tDataset* tDBRichEdit::DataSet() const { return m_fuente ? m_fuente->DataSet() : nullptr; }

tCampo* tDBRichEdit::Field() const {
    tDataset* d = DataSet();
    if (!d || !d->Active() || m_campo.isEmpty()) return nullptr;
    return d->FindField(m_campo);
}

QByteArray tDBRichEdit::Rtf() const { return Escribir_Rtf(*document(), m_cabecera.get(), m_pie.get()); }

void tDBRichEdit::Cargar_Campo() {
    if (m_escribiendo) return;  // our own write coming back
    m_cargando = true;
    if (tCampo* c = Field())
        Leer_Documento_Campo(*c, document(), m_cabecera.get(), m_pie.get());
    else {
        document()->clear();
        m_cabecera->clear();
        m_pie->clear();
    }
    document()->setModified(false);
    m_deshacer_cargado = document()->availableUndoSteps();
    m_rehacer_cargado = document()->isRedoAvailable();
    m_cargando = false;
}

void tDBRichEdit::Escribir_Campo() {
    tCampo* c = Field();
    if (!c) return;
    tDataset* d = DataSet();
    if (d->State() != dsEdit && d->State() != dsInsert) {
        if (!m_fuente->AutoEdit || isReadOnly()) return;
        d->Edit();
    }
    m_escribiendo = true;
    try {
        if (document()->isEmpty() && m_cabecera->isEmpty() && m_pie->isEmpty())
            c->Clear();
        else
            c->SetValue(Texto_Campo_Rtf(Rtf()));
    } catch (...) {
        m_escribiendo = false;
        throw;
    }
    m_escribiendo = false;
}

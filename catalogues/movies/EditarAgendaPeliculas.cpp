// The movie people's edit dialog.
#include "catalogues/movies/EditarAgendaPeliculas.h"

#include "catalogues/movies/AgendaPeliculas.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBCheckComboBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "base/ListasFunciones.h"
#include "shell/CrearDesdeLookup.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <memory>

TFormEditarAgendaPeliculas::TFormEditarAgendaPeliculas(QWidget* Propietario, quint8 Funcion)
    : TFormEditarAgenda(Propietario, Funcion, false) {
    LblActividad = new QLabel(QStringLiteral("Acti&vidad"), PanelDatos);
    LblActividad->setObjectName(QStringLiteral("LblActividad"));
    cxDBCheckComboBox = new tDBCheckComboBox(PanelDatos);
    cxDBCheckComboBox->setObjectName(QStringLiteral("cxDBCheckComboBox"));
    cxDBCheckComboBox->SetDataSource(Ds);
    cxDBCheckComboBox->SetDataField(QStringLiteral("Actividad"));
    cxDBCheckComboBox->Poner_Elementos(Lista_Actividades_Peliculas);
    Marcar_Texto_Programa(cxDBCheckComboBox);
    LblActividad->setBuddy(cxDBCheckComboBox);
    connect(cxDBCheckComboBox, &tDBCheckComboBox::Cambiado, this, &TFormEditarAgendaPeliculas::Actualizar_Boton_Aceptar);
    // Under the name, across the dialog; everything else one row down.
    auto* rejilla = static_cast<QGridLayout*>(PanelDatos->layout());
    std::vector<std::tuple<QLayoutItem*, int, int, int, int>> resto;
    for (int i = rejilla->count() - 1; i >= 0; --i) {
        int f, c, fs, cs;
        rejilla->getItemPosition(i, &f, &c, &fs, &cs);
        if (f >= 1) resto.emplace_back(rejilla->takeAt(i), f, c, fs, cs);
    }
    for (auto& [item, f, c, fs, cs] : resto) rejilla->addItem(item, f + 1, c, fs, cs, item->alignment());
    rejilla->setRowStretch(9, 0);
    rejilla->setRowStretch(10, 1);
    rejilla->addWidget(LblActividad, 1, 0);
    rejilla->addWidget(cxDBCheckComboBox, 1, 1, 1, 5);
    setTabOrder(edNombre, cxDBCheckComboBox);
    setTabOrder(cxDBCheckComboBox, edCodigoCliente);
    setMinimumSize(640, 510);
    Preparar();
}

void TFormEditarAgendaPeliculas::FormShow() {
    // Edit while a role is being picked: the person gains it (the dialog shows it ticked).
    if (Modo_Edicion() == meEditar && Actividad_Seleccion >= 0) {
        tDataset* d = Ds->DataSet();
        if (d && d->State() == dsEdit) {
            tCampo& a = d->FieldByName(QStringLiteral("Actividad"));
            const qint64 bit = qint64(1) << Actividad_Seleccion;
            if (!(a.AsInteger() & bit)) a.SetValue(a.AsInteger() | bit);
        }
    }
    TFormEditarAgenda::FormShow();
    // A person opened to receive a role may be accepted at once.
    if (Actividad_Seleccion >= 0) Actualizar_Boton_Aceptar();
}

void TFormEditarAgendaPeliculas::Actualizar_Boton_Aceptar() {
    TFormEditarAgenda::Actualizar_Boton_Aceptar();
}

void TFormEditarAgendaPeliculas::Registro_Nuevo(bool Copia) {
    // No default town, province or country for movie people (the address book's defaults are
    // for contacts); a copy keeps what it copies.
    if (Copia) return;
    tDataset* d = Ds->DataSet();
    if (!d) return;
    for (const char* c : {"sPoblacion", "sProvincia", "pPais"})
        if (tCampo* f = d->FindField(QLatin1String(c))) f->Clear();
    if (Actividad_Seleccion >= 0) d->FieldByName(QStringLiteral("Actividad")).SetValue(qint64(1) << Actividad_Seleccion);
}

int TFormEditarAgendaPeliculas::Editar_Registro(int Modo, const QString& Nombre, const QString& Nombre_Padre,
                                                bool Copiar) {
    Q_UNUSED(Nombre_Padre);
    if (!FormModuloDatos) return QDialog::Rejected;
    tQuery* vivo = FormModuloDatos->QryAgendaPeliculasVivo;
    tTabla* tabla = FormModuloDatos->TblAgendaPeliculas;
    tQuery* lista = FormModuloDatos->QryAgendaPeliculas;
    // The dialog posts through the live twin; the list gets the row copied back after the post.
    Ds->SetDataSet(vivo);
    bool aceptado = false;
    QVariant id;
    const auto al_final = qScopeGuard([&] {
        vivo->CopyOnAppend = false;
        try {
            if (aceptado && tabla->Active()) {
                tabla->Refresh();
                if (vivo->Active() && !vivo->IsEmpty())
                    tabla->Locate(QStringLiteral("Id"), {vivo->FieldByName(QStringLiteral("Id")).Value()});
            } else if (!aceptado && tabla->Active()) {
                tabla->Close();
            }
            if (vivo->Active()) {
                if (vivo->State() == dsEdit || vivo->State() == dsInsert) vivo->Cancel();
                vivo->Close();
            }
        } catch (const std::exception& e) {
            qWarning("movie people: %s", e.what());
        }
    });
    try {
        if (tabla->Active() && !tabla->IsEmpty())
            id = tabla->FieldByName(QStringLiteral("Id")).Value();
        else if (lista->Active() && !lista->IsEmpty())
            id = lista->FieldByName(QStringLiteral("Id")).Value();
        FormModuloDatos->Asignar_Sql_Vivo(39, Modo, *vivo);
        vivo->Open();
        if (Modo != meNuevo) {
            if (!id.isValid() || !vivo->Locate(QStringLiteral("Id"), {id})) {
                vivo->Close();
                Avisar(QString(), QStringLiteral("The record you are trying to access has been deleted"), taAdvertencia);
                return QDialog::Rejected;
            }
        } else if (Copiar && id.isValid() && vivo->Locate(QStringLiteral("Id"), {id})) {
            vivo->CopyOnAppend = true;
        }
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return QDialog::Rejected;
    }
    const int r = TFormEditarAgenda::Editar_Registro(Modo, Nombre, QString(), false);
    aceptado = r == QDialog::Accepted;
    QApplication::processEvents();
    return r;
}

void TFormEditarAgendaPeliculas::Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto,
                                                   const QString& Nombre_Padre) {
    Q_UNUSED(Nombre_Padre);
    if (!FormModuloDatos || Texto.trimmed().isEmpty()) return;
    tTabla* tabla = FormModuloDatos->TblAgendaPeliculas;
    QString nombre;
    QVariant id;
    try {
        const auto cerrar = qScopeGuard([tabla] {
            try {
                tabla->Close();
            } catch (...) {
            }
        });
        if (!tabla->Active()) tabla->Open();
        auto dialogo = std::make_unique<TFormEditarAgendaPeliculas>(nullptr, 39);
        TFormEditarAgendaPeliculas* e = dialogo.get();
        if (tabla->Locate(QStringLiteral("sNombre"), {Texto.trimmed()}, loCaseInsensitive)) {
            e->Editar_Registro(meEditar, QString(), QString(), false);
        } else {
            Crear_Desde_Lookup_Padre(Combo, Texto.trimmed(), QString(),
                                     [e](int Modo, const QString& T, const QString& P, int) {
                                         e->Editar_Registro(Modo, T, P, false);
                                     });
        }
        if (tabla->Active() && !tabla->IsEmpty()) {
            nombre = tabla->FieldByName(QStringLiteral("sNombre")).AsString();
            id = tabla->FieldByName(QStringLiteral("Id")).Value();
        }
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
    }
    const QSignalBlocker b(&Combo);
    // The combo's list holds the person now (with the role being picked): the combo shows them
    // by key, so that leaving it does not take the name for a new one again.
    try {
        if (tDataset* lista = Combo.ListDataSet(); lista && lista->Active()) lista->Refresh();
        Combo.Refiltrar();
        if (id.isValid()) Combo.SetKeyValue(id);
    } catch (const std::exception& e) {
        qWarning("movie people: %s", e.what());
    }
    Combo.setEditText(nombre);
}

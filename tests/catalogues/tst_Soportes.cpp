// Storage media on a copy of the generated sample data, and the volumes they are told by: the
// identification text as a table of volumes (FAT, exFAT, NTFS, ext4, unlabelled, network, long
// names), the mount table read without the kernel's own file systems, the drive combo on a
// device tree of the test's own (a volume that goes away is dropped quietly, the current folder
// never changes), the dialog storing a picked volume and clearing it, the detailed-location
// suggestions and the location picker filling both location combos.
#include "catalogues/reference/EditarSoporte.h"
#include "catalogues/reference/FlCtrlEx.h"
#include "catalogues/reference/SelecUbicacion.h"
#include "catalogues/reference/Soportes.h"
#include "data/ModuloDatos.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBComboBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "shell/FormMdi.h"
#include "shell/FormComun.h"
#include "shell/Unidades.h"
#include "shell/Volumenes.h"
#include "tests/common/DatosPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QScopeGuard>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(tVolumen)

namespace {
tVolumen Vol(const QString& Raiz, const QString& Dispositivo, const QString& Sf, const QString& Etiqueta,
             const QString& Uuid, int Tipo) {
    tVolumen v;
    v.Raiz = Raiz;
    v.Dispositivo = Dispositivo;
    v.Sistema_Ficheros = Sf;
    v.Etiqueta = Etiqueta;
    v.Uuid = Uuid;
    v.Tipo = Tipo;
    return v;
}

bool Escribir(const QString& Ruta, const QByteArray& Datos) {
    QDir().mkpath(QFileInfo(Ruta).absolutePath());
    QFile f(Ruta);
    return f.open(QIODevice::WriteOnly) && f.write(Datos) == Datos.size();
}

// A device tree: sda1 (the system, ext4, labelled rootfs), sdb1 (a USB stick, FAT, BACKUP01),
// sdc1 (an unlabelled NTFS disk), a network share and the kernel's own mounts.
void Preparar_Sistema(const QString& R) {
    Escribir(R + "/proc/self/mounts",
             "proc /proc proc rw 0 0\n"
             "sysfs /sys sysfs rw 0 0\n"
             "tmpfs /run tmpfs rw 0 0\n"
             "/dev/sda1 / ext4 rw 0 0\n"
             "/dev/sdb1 /media/tevo/BACKUP01 vfat rw 0 0\n"
             "/dev/sdc1 /mnt/old\\040disk ntfs3 rw 0 0\n"
             "//nas/photos /mnt/nas cifs rw 0 0\n"
             "/dev/loop3 /snap/core/1 squashfs ro 0 0\n");
    for (const char* d : {"sda", "sdb", "sdc"}) {
        const QString disco = R + "/sys/devices/" + (QString(d) == "sdb" ? "pci0/usb1/" : "pci0/ata1/") + "block/" + d;
        QDir().mkpath(disco + "/" + d + "1");
        Escribir(disco + "/removable", QString(d) == "sdb" ? "1\n" : "0\n");
        Escribir(disco + "/" + d + "1/partition", "1\n");
        Escribir(R + "/dev/" + d + "1", QByteArray());
        QDir().mkpath(R + "/sys/class/block");
        QFile::link(disco + "/" + d + "1", R + "/sys/class/block/" + d + "1");
    }
    QDir().mkpath(R + "/dev/disk/by-uuid");
    QDir().mkpath(R + "/dev/disk/by-label");
    QFile::link(R + "/dev/sda1", R + "/dev/disk/by-uuid/3f6a2b1c-8d4e-4f5a-9b6c-7d8e9f0a1b2c");
    QFile::link(R + "/dev/sda1", R + "/dev/disk/by-label/rootfs");
    QFile::link(R + "/dev/sdb1", R + "/dev/disk/by-uuid/1A2B-3C4D");
    QFile::link(R + "/dev/sdb1", R + "/dev/disk/by-label/BACKUP01");
    QFile::link(R + "/dev/sdc1", R + "/dev/disk/by-uuid/0123456789ABCDEF");
}
}  // namespace

class tst_Soportes : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_datos;
    std::unique_ptr<QTemporaryDir> m_sistema;

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_sistema = std::make_unique<QTemporaryDir>();
        Preparar_Sistema(m_sistema->path());
        Usar_Raiz_Sistema(m_sistema->path());
    }
    void cleanup() {
        Usar_Raiz_Sistema(QString());
        m_datos.reset();
        m_programa.reset();
        m_sistema.reset();
    }

    // The identification text: label + "-" + serial, the root in the label's place when there is
    // none (and always for a network volume), never longer than the field's 40 characters.
    void identificacion_data() {
        QTest::addColumn<tVolumen>("volumen");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("FAT, as the Windows version stored it")
            << Vol("/media/tevo/BACKUP01", "/dev/sdb1", "vfat", "BACKUP01", "1A2B-3C4D", tuExtraible)
            << "BACKUP01-1A2B-3C4D";
        QTest::newRow("exFAT label in small letters")
            << Vol("/media/tevo/Cámara", "/dev/sdd1", "exfat", "Cámara", "5E6F-0A1B", tuExtraible) << "CÁMARA-5E6F-0A1B";
        QTest::newRow("NTFS: the low 32 bits of its 64-bit serial")
            << Vol("/mnt/data", "/dev/sdc1", "ntfs3", "Data", "0123456789ABCDEF", tuFija) << "DATA-89AB-CDEF";
        QTest::newRow("ext4: the first 32 bits of its UUID")
            << Vol("/", "/dev/sda1", "ext4", "rootfs", "3f6a2b1c-8d4e-4f5a-9b6c-7d8e9f0a1b2c", tuFija)
            << "ROOTFS-3F6A-2B1C";
        QTest::newRow("unlabelled: the mount point")
            << Vol("/mnt/old disk", "/dev/sdc1", "ntfs3", "", "0123456789ABCDEF", tuFija) << "/mnt/old disk/-89AB-CDEF";
        QTest::newRow("label of blanks") << Vol("/media/x", "/dev/sde1", "vfat", "   ", "1A2B-3C4D", tuExtraible)
                                         << "/media/x/-1A2B-3C4D";
        QTest::newRow("no UUID") << Vol("/media/ram", "tmpfs", "tmpfs", "", "", tuRam) << "/media/ram/-0000-0000";
        QTest::newRow("32-character NTFS label: its first 30 kept")
            << Vol("/mnt/a", "/dev/sdf1", "ntfs3", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "0123456789ABCDEF", tuFija)
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123-89AB-CDEF";
        QTest::newRow("long mount point: its end kept")
            << Vol("/media/someone/a-rather-long-volume-folder", "/dev/sdg1", "ext4", "", "3f6a2b1c-0000", tuExtraible)
            << "e/a-rather-long-volume-folder/-3F6A-2B1C";
    }
    void identificacion() {
        QFETCH(tVolumen, volumen);
        QFETCH(QString, esperado);
        const QString id = Identificacion_Volumen(volumen);
        QCOMPARE(id, esperado);
        QVERIFY(id.size() <= LONGITUD_IDENTIFICACION);
    }

    // A network volume has no UUID here: its serial follows its remote source, so two shares
    // mounted at the same place stay apart and the same share is recognised again; a label it
    // may report is not used (the Windows version never stored one for network drives).
    void identificacion_remota() {
        const tVolumen a = Vol("/mnt/nas", "//nas/photos", "cifs", "PHOTOS", "", tuRemota);
        const tVolumen b = Vol("/mnt/nas", "//nas/music", "cifs", "", "", tuRemota);
        const QString ia = Identificacion_Volumen(a);
        QVERIFY(ia.startsWith("/mnt/nas/-"));
        QCOMPARE(ia.size(), QString("/mnt/nas/-").size() + 9);
        QVERIFY(ia != "/mnt/nas/-0000-0000");
        QVERIFY(ia != Identificacion_Volumen(b));
        QCOMPARE(Identificacion_Volumen(a), ia);
    }

    // The shared routine the item editors use for a file's folder gives the same text as the
    // dialog stores for the volume chosen in the drive combo.
    void mismo_identificador_que_los_editores() {
        const QString carpeta = QDir::tempPath();
        const QStorageInfo info(carpeta);
        const QString dispositivo = QString::fromLocal8Bit(info.device());
        if (!dispositivo.startsWith(QLatin1String("/dev/"))) QSKIP("the temporary folder is on no block device");
        const QString r = m_sistema->path();
        Escribir(r + dispositivo, QByteArray());
        QFile::link(r + dispositivo, r + "/dev/disk/by-uuid/7788-99AA");
        tVolumen v = Vol(info.rootPath(), dispositivo, QString::fromLatin1(info.fileSystemType()), QString(),
                         "7788-99AA", Tipo_Unidad(carpeta));
        QCOMPARE(Identificador_Volumen(carpeta), Identificacion_Volumen(v));
    }

    // The mount table without the kernel's own file systems, with escaped blanks read back.
    void tabla_montaje() {
        QFile f(m_sistema->path() + "/proc/self/mounts");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList raices;
        for (const tVolumen& v : Analizar_Tabla_Montaje(f.readAll() + "tmpfs /media/ram tmpfs rw 0 0\n"))
            raices << v.Raiz;
        QCOMPARE(raices, QStringList({"/", "/media/tevo/BACKUP01", "/mnt/old disk", "/mnt/nas", "/media/ram"}));
    }

    // The drive combo on the test's device tree: texts and types; the chosen volume read again
    // when it is picked; a volume unplugged meanwhile is dropped without a message; the current
    // folder never changes.
    void combo_unidades() {
        const QString carpeta = QDir::currentPath();
        tGrabadorAvisos avisos;
        TDriveComboBoxEx combo;
        QStringList textos;
        for (int i = 0; i < combo.count(); ++i) textos << combo.itemText(i);
        QCOMPARE(textos, QStringList({"/ [ROOTFS]", "/media/tevo/BACKUP01", "/mnt/old disk []", "/mnt/nas //NAS/PHOTOS"}));
        QCOMPARE(combo.Volumen(1)->Tipo, int(tuExtraible));
        QCOMPARE(combo.Volumen(3)->Tipo, int(tuRemota));
        for (int i = 0; i < combo.count(); ++i) QVERIFY(!combo.itemIcon(i).isNull());
        QCOMPARE(combo.Version(), QString("1.2.1.0"));

        combo.setCurrentIndex(1);
        const std::optional<tVolumen> v = combo.Volumen_Elegido();
        QVERIFY(v.has_value());
        QCOMPARE(Identificacion_Volumen(*v), QString("BACKUP01-1A2B-3C4D"));

        // The stick is taken out while the list is open.
        Escribir(m_sistema->path() + "/proc/self/mounts", "/dev/sda1 / ext4 rw 0 0\n");
        combo.setCurrentIndex(1);
        QVERIFY(!combo.Volumen_Elegido().has_value());
        QCOMPARE(combo.count(), 1);
        QCOMPARE(avisos.Avisos.size(), 0);
        QCOMPARE(QDir::currentPath(), carpeta);
    }

    // The dialog on a new medium: tabbing into the empty identification opens the drive list,
    // picking the stick stores its identification, Delete clears it, and the accept button
    // follows the name only.
    void dialogo_identificacion() {
        if (!Hay_Datos_Defecto()) QSKIP("no generated data beside the program (run through ctest)");
        Abrir_Datos();
        TFormEditarSoporte e;
        QString tras_elegir, tras_borrar;
        bool lista_visible = false, aceptar_sin_nombre = true, aceptar_con_nombre = false;
        Responder_Modal([&](QWidget* W) {
            auto* f = qobject_cast<TFormEditarSoporte*>(W);
            // A failed check leaves the answer early: the dialog closes then, so the test fails
            // instead of waiting for ever.
            const auto cerrar = qScopeGuard([f] {
                if (f->isVisible()) f->reject();
            });
            aceptar_sin_nombre = f->BtnAceptar->isEnabled();
            // Tabbing into the identification: focus reaches a widget only in the active window.
            f->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f));
            f->edIdentificacion->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(f->DriveComboBox->isVisible());
            lista_visible = true;
            f->DriveComboBox->hidePopup();
            f->DriveComboBox->setCurrentIndex(1);
            QTest::keyClick(f->DriveComboBox, Qt::Key_Return);
            tras_elegir = f->edIdentificacion->text();
            QTest::keyClick(f->edIdentificacion, Qt::Key_Delete);
            tras_borrar = f->edIdentificacion->text();
            f->DriveComboBox->setCurrentIndex(1);
            f->Asignar_Volumen(*f->DriveComboBox->Volumen(1));
            QTest::keyClicks(f->edNombre, "Holiday stick");
            aceptar_con_nombre = f->BtnAceptar->isEnabled();
            f->BtnAceptar->click();
        });
        e.Editar_Registro(TFormEditarSoporte::meNuevo);
        QVERIFY(lista_visible);
        QCOMPARE(tras_elegir, QString("BACKUP01-1A2B-3C4D"));
        QVERIFY(tras_borrar.isEmpty());
        QVERIFY(!aceptar_sin_nombre);
        QVERIFY(aceptar_con_nombre);
        QCOMPARE(Conexion().Valor("SELECT sIdentificacion FROM BdSoportes WHERE sNombre = ?", {"Holiday stick"}).toString(),
                 QString("BACKUP01-1A2B-3C4D"));
    }

    // The detailed-location suggestions: the texts of the media of the chosen location, each
    // once and sorted without regard to case; with no location, every medium's.
    void ubicaciones_detalladas_data() {
        QTest::addColumn<QString>("ubicacion");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("living room") << "Living room" << QStringList({"box 2", "Drawer", "top"});
        QTest::newRow("study") << "Study" << QStringList({"Cabinet"});
        QTest::newRow("no location") << "" << QStringList({"box 2", "Cabinet", "Drawer", "top"});
    }
    void ubicaciones_detalladas() {
        QFETCH(QString, ubicacion);
        QFETCH(QStringList, esperado);
        if (!Hay_Datos_Defecto()) QSKIP("no generated data beside the program (run through ctest)");
        Abrir_Datos();
        tConexion& c = Conexion();
        const qint64 salon = c.Valor("SELECT Id FROM BdUbicaciones WHERE sNombre = 'Living room'").toLongLong();
        const qint64 estudio = c.Valor("SELECT Id FROM BdUbicaciones WHERE sNombre = 'Study'").toLongLong();
        const QList<std::tuple<const char*, qint64, QVariant>> filas = {
            {"A", salon, "top"},     {"B", salon, "Drawer"}, {"C", salon, "box 2"}, {"D", salon, "top"},
            {"E", salon, QVariant()}, {"F", salon, ""},       {"G", estudio, "Cabinet"}};
        for (const auto& [n, u, t] : filas)
            c.Ejecutar("INSERT INTO BdSoportes (sNombre, pUbicacion, sUbicacionDetallada) VALUES (?, ?, ?)",
                       QVariantList{QString(QString("Medium ") + QLatin1String(n)), u, t});
        const QVariant id = ubicacion.isEmpty() ? QVariant() : QVariant(ubicacion == "Study" ? estudio : salon);
        QCOMPARE(Ubicaciones_Detalladas(c, id), esperado);

        // The dialog's combo offers the same list for the record's location when it opens.
        tDataset* d = FormModuloDatos->TblSoportes;
        d->Open();
        QVERIFY(d->Locate("sNombre", {ubicacion == "Study" ? "Medium G" : "Medium A"}));
        TFormEditarSoporte e;
        QStringList ofrecidas;
        Responder_Modal([&](QWidget* W) {
            auto* f = qobject_cast<TFormEditarSoporte*>(W);
            if (ubicacion.isEmpty()) f->BtnLimpiarUbicacion->click();
            f->Cargar_Ubicaciones_Detalladas();
            for (int i = 0; i < f->cbUbicacion2->count(); ++i) ofrecidas << f->cbUbicacion2->itemText(i);
            tGrabadorAvisos avisos({true});
            f->reject();
        });
        e.Editar_Registro(TFormEditarSoporte::meEditar);
        QCOMPARE(ofrecidas, esperado);
    }

    // The location picker fills both location combos, with or without a code.
    void selector_ubicacion_data() {
        QTest::addColumn<QString>("ubicacion");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("with code") << "Study" << "STU";
        QTest::newRow("without code") << "Garage" << "";
    }
    void selector_ubicacion() {
        QFETCH(QString, ubicacion);
        QFETCH(QString, codigo);
        if (!Hay_Datos_Defecto()) QSKIP("no generated data beside the program (run through ctest)");
        Abrir_Datos();
        tConexion& c = Conexion();
        c.Ejecutar("INSERT INTO BdUbicaciones (sNombre, sNombreCompleto) VALUES ('Garage', 'Garage / ')");
        FormModuloDatos->TblUbicaciones->Open();
        FormModuloDatos->TblUbicaciones->Refresh();
        const qint64 id = c.Valor("SELECT Id FROM BdUbicaciones WHERE sNombre = ?", {ubicacion}).toLongLong();
        FormModuloDatos->TblSoportes->Open();
        QVERIFY(FormModuloDatos->TblSoportes->Locate("sNombre", {"DVD box 1"}));
        TFormEditarSoporte e;
        QString por_nombre, por_codigo;
        Responder_Modal([&](QWidget* W) {
            auto* f = qobject_cast<TFormEditarSoporte*>(W);
            f->PageControl->setCurrentWidget(f->tsUbicacion);
            Responder_Modal_De<TFormSelecUbicacion>([&](TFormSelecUbicacion* p) {
                p->DBTreeView->setCurrentItem(p->Nodo(id));
                p->BtnAceptar->click();
            });
            f->BtnSelecUbicacion->click();
            por_nombre = f->luUbicacion->currentText();
            por_codigo = f->luUbicacionCodigo->currentText();
            f->BtnAceptar->click();
        });
        e.Editar_Registro(TFormEditarSoporte::meEditar);
        QCOMPARE(por_nombre, ubicacion);
        QCOMPARE(por_codigo, codigo);
        QCOMPARE(c.Valor("SELECT pUbicacion FROM BdSoportes WHERE sNombre = 'DVD box 1'").toLongLong(), id);
    }

    // A name typed into an item editor's storage-medium combo that the list lacks opens a new
    // medium with that name; the combo then shows it and the item holds its key.
    void crear_desde_combo() {
        if (!Hay_Datos_Defecto()) QSKIP("no generated data beside the program (run through ctest)");
        Abrir_Datos();
        tTabla libro(*FormModuloDatos->DbBds, "TblLibroPrueba");
        libro.TableName = "BdLibros";
        libro.Open();
        libro.Edit();
        tFuenteDatos fuente;
        fuente.SetDataSet(&libro);
        tDBLookupComboBox combo;
        combo.SetDataSource(&fuente);
        combo.SetDataField("pSoporte");
        combo.SetListSource(FormModuloDatos->Fuente_Datos("DsSoportes"));
        combo.OnNewLookupDisplayText = [](tDBLookupComboBox& C, const QString& T) {
            TFormEditarSoporte::Crear_Desde_Combo(C, T);
        };
        QString caption, nombre;
        Responder_Modal([&](QWidget* W) {
            auto* f = qobject_cast<TFormEditarSoporte*>(W);
            caption = f->windowTitle();
            nombre = f->edNombre->text();
            f->BtnAceptar->click();
        });
        combo.lineEdit()->setText("Blu-ray box 3");
        combo.Confirmar_Texto();
        QVERIFY(caption.startsWith("New "));
        QCOMPARE(nombre, QString("Blu-ray box 3"));
        const qint64 id = Conexion().Valor("SELECT Id FROM BdSoportes WHERE sNombre = ?", {"Blu-ray box 3"}).toLongLong();
        QVERIFY(id > 0);
        QCOMPARE(libro.FieldByName("pSoporte").AsInteger(), id);
        QCOMPARE(combo.currentText(), QString("Blu-ray box 3"));
        libro.Cancel();
    }

    // A name another medium already has, whatever its case, is refused naming a storage medium;
    // the dialog stays open with the name as typed, back on the page that holds it.
    void nombre_duplicado() {
        if (!Hay_Datos_Defecto()) QSKIP("no generated data beside the program (run through ctest)");
        Abrir_Datos();
        TFormEditarSoporte e;
        bool abierto = false;
        QWidget* pagina = nullptr;
        QString nombre;
        // The notice is recorded; the question on cancelling what was typed is answered Yes.
        tGrabadorAvisos avisos({true});
        Responder_Modal([&](QWidget* W) {
            auto* f = qobject_cast<TFormEditarSoporte*>(W);
            f->PageControl->setCurrentWidget(f->tsUbicacion);
            f->BtnAceptar->click();
            abierto = f->isVisible();
            pagina = f->PageControl->currentWidget();
            nombre = f->edNombre->text();
            f->reject();
        });
        e.Editar_Registro(TFormEditarSoporte::meNuevo, QStringLiteral("dvd BOX 1"));
        QVERIFY(abierto);
        QCOMPARE(pagina, e.tsDatos);
        QCOMPARE(nombre, QStringLiteral("dvd BOX 1"));
        QVERIFY2(avisos.Cuantos(QStringLiteral("There is already a storage medium named \"dvd BOX 1\"")) == 1,
                 qPrintable(avisos.Textos.join(QLatin1Char('\n'))));
        QCOMPARE(Conexion().Valor("SELECT COUNT(*) FROM BdSoportes WHERE upper(sNombre) = 'DVD BOX 1'").toInt(), 1);
    }

    // The storage type offers every type the table holds, with nothing opened beforehand; a
    // letter typed there completes a type instead of asking to create one.
    void tipos_de_soporte() {
        if (!Hay_Datos_Defecto()) QSKIP("no generated data beside the program (run through ctest)");
        Abrir_Datos();
        if (FormModuloDatos->TblTipoSoporte->Active()) FormModuloDatos->TblTipoSoporte->Close();
        const int tipos = Conexion().Valor("SELECT COUNT(*) FROM BdTipoSoporte").toInt();
        QVERIFY(tipos > 0);
        TFormEditarSoporte e;
        int ofrecidos = -1;
        QString texto;
        tGrabadorAvisos avisos({true});
        Responder_Modal([&](QWidget* W) {
            auto* f = qobject_cast<TFormEditarSoporte*>(W);
            f->luTipoSoporte->setFocus();
            f->luTipoSoporte->showPopup();
            ofrecidos = f->luTipoSoporte->count();
            f->luTipoSoporte->hidePopup();
            QTest::keyClicks(f->luTipoSoporte, QStringLiteral("D"));
            texto = f->luTipoSoporte->currentText();
            f->reject();
        });
        e.Editar_Registro(TFormEditarSoporte::meNuevo, QStringLiteral("Box 9"));
        QCOMPARE(ofrecidos, tipos);
        QVERIFY2(texto.startsWith(QLatin1Char('D')), qPrintable(texto));
        QCOMPARE(Conexion().Valor("SELECT COUNT(*) FROM BdTipoSoporte").toInt(), tipos);
    }

    // The menus open the storage media's own list window on its table.
    void ventana_registrada() {
        if (!Hay_Datos_Defecto()) QSKIP("no generated data beside the program (run through ctest)");
        Abrir_Datos();
        Registrar_Soportes_Ubicaciones();
        std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, 18, 0, true));
        QVERIFY(qobject_cast<TFormSoportes*>(lista.get()));
        QCOMPARE(lista->Dataset(), static_cast<tDataset*>(FormModuloDatos->TblSoportes));
    }

   private:
    void Abrir_Datos() {
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        FormMdiActivo = nullptr;
        m_datos = std::make_unique<TFormModuloDatos>();
        Opciones.fConfirmarBorrado = 0;
        Opciones.fVerDatosBorrado = 0;
    }
    tConexion& Conexion() { return FormModuloDatos->TblSoportes->Database()->Conexion(); }
};

QTEST_MAIN(tst_Soportes)
#include "tst_Soportes.moc"

// The drive combo: a drop-down of the computer's mounted volumes, each with its icon and text
// (the mount point and "[label]"; the remote source for a network volume; the mount point alone
// for removable media). The list is read again every time it opens, so a volume plugged in or
// taken out since shows as it is; choosing a volume never changes the program's current folder,
// and a volume that has gone by the time it is chosen is dropped from the list without a word.
#pragma once

#include "shell/Volumenes.h"

#include <QComboBox>
#include <optional>
#include <vector>

class TDriveComboBoxEx : public QComboBox {
    Q_OBJECT
    // The component's version; writing it changes nothing.
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)
   public:
    explicit TDriveComboBoxEx(QWidget* Padre = nullptr);

    // Labels and network names in capitals (the storage-media dialog's setting) or in small letters.
    bool Mayusculas = true;

    // Reads the mounted volumes again and lists them, keeping the current one when it is still there.
    void BuildList();
    // The volume of an item (null outside the list).
    const tVolumen* Volumen(int Indice) const;
    // The current item's volume, checked against the volumes mounted now; empty (and the list
    // read again) when it is no longer mounted.
    std::optional<tVolumen> Volumen_Elegido();

    // An item's text for a volume.
    static QString Texto_Item(const tVolumen& V, bool Mayusculas);

    QString Version() const { return QStringLiteral("1.2.1.0"); }
    void SetVersion(const QString&) {}
    // The version as four bytes, major in the highest.
    static constexpr quint32 Numero_Version() { return 0x01020100; }

    void showPopup() override;

   private:
    std::vector<tVolumen> m_volumenes;
};

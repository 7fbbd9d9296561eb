// The drive combo.
#include "catalogues/reference/FlCtrlEx.h"

#include "shell/Unidades.h"
#include "base/UtilTexto.h"

#include <QStyle>

// Fills itself with the mounted volumes through BuildList, which keeps m_volumenes in the same
// order as the items, so an item's index is also its volume's index. Opening the list rebuilds
// both, and Volumen_Elegido checks the choice once more against the volumes mounted at that
// moment. Mayusculas is read only while texts are built, so a change to it shows at the next
// BuildList.
TDriveComboBoxEx::TDriveComboBoxEx(QWidget* Padre) : QComboBox(Padre) {
    setObjectName(QStringLiteral("DriveComboBox"));
    setIconSize(QSize(16, 16));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    BuildList();
}

QString TDriveComboBoxEx::Texto_Item(const tVolumen& V, bool Mayusculas) {
    auto caso = [Mayusculas](const QString& T) {
        return Mayusculas ? Mayusculas_Con_Acentos(T) : Minusculas_Con_Acentos(T);
    };
    QString texto;
    switch (V.Tipo) {
        // Removable media show their mount point only, which names them already.
        case tuExtraible: break;
        case tuRemota: texto = caso(V.Dispositivo.isEmpty() ? QStringLiteral("[%1]").arg(V.Etiqueta) : V.Dispositivo); break;
        default: texto = QStringLiteral("[%1]").arg(caso(V.Etiqueta.trimmed())); break;
    }
    // With Mayusculas on, a fixed volume at "/data" labelled "Music" reads "/data [MUSIC]";
    // without a text the root stands alone.
    return texto.isEmpty() ? V.Raiz : V.Raiz + QLatin1Char(' ') + texto;
}

void TDriveComboBoxEx::BuildList() {
    // Remembered by root, because after the reload the same index may belong to another volume.
    const QString actual = currentIndex() >= 0 && currentIndex() < int(m_volumenes.size())
                               ? m_volumenes[size_t(currentIndex())].Raiz
                               : QString();
    // Emptying and refilling would otherwise emit currentIndexChanged for passing states;
    // listeners are not told of the final choice either.
    const QSignalBlocker bloqueo(this);
    clear();
    m_volumenes = Volumenes_Montados();
    int elegido = -1;
    for (const tVolumen& v : m_volumenes) {
        QStyle::StandardPixmap icono = QStyle::SP_DriveHDIcon;
        switch (v.Tipo) {
            case tuExtraible: icono = QStyle::SP_DriveFDIcon; break;
            case tuRemota: icono = QStyle::SP_DriveNetIcon; break;
            case tuCdRom: icono = QStyle::SP_DriveCDIcon; break;
            default: break;
        }
        addItem(style()->standardIcon(icono), Texto_Item(v, Mayusculas));
        if (v.Raiz == actual) elegido = count() - 1;
    }
    setCurrentIndex(elegido >= 0 ? elegido : (count() > 0 ? 0 : -1));
}

// The pointer goes into m_volumenes, so it holds only until the next BuildList, which opening the
// list also runs.
const tVolumen* TDriveComboBoxEx::Volumen(int Indice) const {
    return Indice >= 0 && Indice < int(m_volumenes.size()) ? &m_volumenes[size_t(Indice)] : nullptr;
}

std::optional<tVolumen> TDriveComboBoxEx::Volumen_Elegido() {
    const tVolumen* v = Volumen(currentIndex());
    if (!v) return std::nullopt;
    const tVolumen elegido = *v;
    // Read again: the volume may have been taken out while the list was open.
    for (const tVolumen& w : Volumenes_Montados())
        if (w.Raiz == elegido.Raiz && w.Dispositivo == elegido.Dispositivo) return w;
    BuildList();
    return std::nullopt;
}

void TDriveComboBoxEx::showPopup() {
    BuildList();
    QComboBox::showPopup();
}

// The mounted volumes of this computer, as the drive combo lists them, and the identification
// text that storage-media records keep to recognise a volume again (and that the item editors
// look up when a file is picked).
//
// The identification is the volume's label, "-" and its serial as "1A2B-3C4D"; a volume without
// a label, and every network volume, gives its root (the mount point, with "/") in the label's
// place. The serial comes from the file system's UUID: FAT and exFAT UUIDs ("1A2B-3C4D") are the
// serial the Windows version of the program stored for the same volume; NTFS's 16-digit UUID
// gives its low 32 bits, again as Windows shows it; any other file system gives the first 32 bits
// of its UUID (ext4's "3f6a2b1c-..." gives 3F6A-2B1C), stable for as long as the file system
// lives. A network volume has no UUID here: its serial is the CRC-32 of its remote source
// ("//nas/photos", "nas:/export"), so each share keeps its own. Labels are in capitals, as the
// Windows version read them through an upper-case drive letter. The text always fits the
// 40-character field: the serial stays whole, a label longer than 30 characters keeps its first
// 30 and a longer root its last 30.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct tVolumen {
    QString Raiz;              // the mount point: "/media/tevo/BACKUP01"
    QString Dispositivo;       // "/dev/sdb1", or the remote source of a network volume
    QString Sistema_Ficheros;  // "vfat", "ntfs3", "ext4", "cifs"...
    QString Etiqueta;          // the label as the file system holds it
    QString Uuid;              // as udev names it under /dev/disk/by-uuid
    int Tipo = 0;              // tTipoUnidad (Unidades.h)
};

constexpr int LONGITUD_IDENTIFICACION = 40;

// The volume's serial number (0 when it has none).
uint32_t Serie_Volumen(const tVolumen& V);
// The identification text (see above).
QString Identificacion_Volumen(const tVolumen& V);

// The volumes of a mount table in the /proc/self/mounts form (device, mount point, type, ...),
// in its order, without the kernel's own file systems (proc, sysfs, cgroups...), package images
// and the system's RAM folders; a RAM disk mounted under /media or /mnt stays. Fills Raiz,
// Dispositivo and Sistema_Ficheros.
std::vector<tVolumen> Analizar_Tabla_Montaje(const QByteArray& Texto);
// The volumes mounted now, each with its label, UUID and drive type; a mount point that is no
// folder (a file bound into a container) is left out.
std::vector<tVolumen> Volumenes_Montados();

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Display</name>
    <message>
        <source>no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)</source>
        <translation>kein Bildschirm, auf dem sich das Fenster öffnen lässt (DISPLAY und WAYLAND_DISPLAY sind nicht gesetzt)</translation>
    </message>
    <message>
        <source>cannot open the window on X: DISPLAY is not set</source>
        <translation>das Fenster kann unter X nicht geöffnet werden: DISPLAY ist nicht gesetzt</translation>
    </message>
    <message>
        <source>cannot open display %1</source>
        <translation>Bildschirm %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>cannot open Wayland display %1</source>
        <translation>Wayland-Bildschirm %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>cannot open the window: Qt&apos;s %1 plugin is not installed</source>
        <translation>das Fenster kann nicht geöffnet werden: das Qt-Plugin %1 ist nicht installiert</translation>
    </message>
</context>
<context>
    <name>Failures</name>
    <message>
        <source>the assembler failed on %1 (signal %2)</source>
        <translation>der Assembler ist an %1 gescheitert (Signal %2)</translation>
    </message>
    <message>
        <source>the assembler failed on %1 (status %2)</source>
        <translation>der Assembler ist an %1 gescheitert (Status %2)</translation>
    </message>
</context>
<context>
    <name>Fatal</name>
    <message>
        <source>cannot open the window: Qt cannot start its platform %1</source>
        <translation>das Fenster kann nicht geöffnet werden: Qt kann seine Plattform %1 nicht starten</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Open Songs…</source>
        <translation>Stücke ö&amp;ffnen…</translation>
    </message>
    <message>
        <source>&amp;Paste Songs</source>
        <translation>Stücke &amp;einfügen</translation>
    </message>
    <message>
        <source>C&amp;lear Output</source>
        <translation>Ausgabe &amp;leeren</translation>
    </message>
    <message>
        <source>What the assembler writes for each song appears here.</source>
        <translation>Was der Assembler zu jedem Stück schreibt, erscheint hier.</translation>
    </message>
    <message>
        <source>File being built</source>
        <translation>Datei, die gebaut wird</translation>
    </message>
    <message>
        <source>Assembler output</source>
        <translation>Ausgabe des Assemblers</translation>
    </message>
    <message>
        <source>Open Songs</source>
        <translation>Stücke öffnen</translation>
    </message>
    <message>
        <source>Assembler sources (*.asm)</source>
        <translation>Assembler-Quellen (*.asm)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Nothing was built</source>
        <translation>Nichts wurde gebaut</translation>
    </message>
    <message>
        <source>The clipboard holds no file</source>
        <translation>Die Zwischenablage enthält keine Datei</translation>
    </message>
    <message>
        <source>The drop brought no file.</source>
        <translation>Das Abgelegte enthielt keine Datei.</translation>
    </message>
    <message>
        <source>Waiting for another build of %1 to save it</source>
        <translation>Warten, bis ein anderer Bau von %1 sie gespeichert hat</translation>
    </message>
    <message>
        <source>This build follows once it has</source>
        <translation>Dieser Bau folgt, sobald das geschehen ist</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Drag asm file to here.</source>
        <translation>Ziehen Sie eine asm-Datei hierher.</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot open file %1: %2</source>
        <translation>Datei %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Datei %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot create file %1: %2</source>
        <translation>Datei %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot run %1</source>
        <translation>%1 kann nicht ausgeführt werden</translation>
    </message>
    <message>
        <source>Cannot run %1: %2</source>
        <translation>%1 kann nicht ausgeführt werden: %2</translation>
    </message>
    <message>
        <source>Cannot find the assembler: looked for rasm and rasm.exe in %1 and for rasm in PATH; install rasm, for instance in /usr/local/bin</source>
        <translation>Der Assembler ist nicht zu finden: rasm und rasm.exe in %1 und rasm in PATH gesucht; installieren Sie rasm, zum Beispiel in /usr/local/bin</translation>
    </message>
    <message>
        <source>Cannot read the file %1: it contains NUL bytes</source>
        <translation>Die Datei %1 kann nicht gelesen werden: sie enthält NUL-Bytes</translation>
    </message>
    <message>
        <source>Cannot build the file %1: it is not text, so it is no song source</source>
        <translation>Die Datei %1 kann nicht gebaut werden: sie ist kein Text und daher keine Quelle eines Stücks</translation>
    </message>
    <message>
        <source>Error reading from the file %1</source>
        <translation>Fehler beim Lesen der Datei %1</translation>
    </message>
    <message>
        <source>Error reading from the file %1: %2</source>
        <translation>Fehler beim Lesen der Datei %1: %2</translation>
    </message>
    <message>
        <source>Error writing to the file %1</source>
        <translation>Fehler beim Schreiben der Datei %1</translation>
    </message>
    <message>
        <source>Error writing to the file %1: %2</source>
        <translation>Fehler beim Schreiben der Datei %1: %2</translation>
    </message>
    <message>
        <source>Cannot create the window %1</source>
        <translation>Das Fenster %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Left %1 as it is: it changed while it was being built</source>
        <translation>%1 bleibt, wie es ist: es hat sich geändert, während es gebaut wurde</translation>
    </message>
    <message>
        <source>Cannot create a file in the folder %1</source>
        <translation>Im Ordner %1 kann keine Datei angelegt werden</translation>
    </message>
    <message>
        <source>Cannot create a file in the folder %1: %2</source>
        <translation>Im Ordner %1 kann keine Datei angelegt werden: %2</translation>
    </message>
    <message>
        <source>Error writing to a file in the folder %1</source>
        <translation>Fehler beim Schreiben in eine Datei im Ordner %1</translation>
    </message>
    <message>
        <source>Error writing to a file in the folder %1: %2</source>
        <translation>Fehler beim Schreiben in eine Datei im Ordner %1: %2</translation>
    </message>
    <message>
        <source>Cannot read the window description (%1)</source>
        <translation>Die Beschreibung des Fensters kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>The file got shorter while it was read</source>
        <translation>Die Datei wurde beim Lesen kürzer</translation>
    </message>
    <message>
        <source>Not the name of a local file</source>
        <translation>Nicht der Name einer lokalen Datei</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Usage: zelq-conv [OPTION]... [FILE]...
Builds each song source FILE in the order given: puts the origin line
&quot;org #d500&quot; in front of it, saves it with CR LF line ends and starts the
assembler on it. Stops at the first FILE that fails.
Without FILE, opens the window: drop song sources onto it to build them; the
window shows what each assembler writes and how it ended.

  -h, --help       show this help and exit
      --version    show the version and exit
      --wait       build the FILEs one after another, each assembler waited
                   for (it writes to this program&apos;s standard output and
                   error); the first failure, of a FILE or of its assembler,
                   stops the rest. Needs a FILE
      --error-box  show errors in a box as well (for the desktop&apos;s launcher)
      --           every argument after it is a FILE, even one that begins
                   with &apos;-&apos;

The assembler is &quot;rasm&quot; beside this program, else &quot;rasm.exe&quot; beside it, else
&quot;rasm&quot; on PATH. It is started as: rasm FILE -o FILE-without-its-extension
Where there is none, no FILE is changed.

Exit status: 0 when every FILE was built (its assembler started; with --wait,
also ended with status 0), 1 after an error, 2 for a usage error, 3 with --wait
when an assembler failed.
</source>
        <translation>Aufruf: zelq-conv [OPTION]... [DATEI]...
Baut jede Stückquelle DATEI in der angegebenen Reihenfolge: setzt die
Ursprungszeile „org #d500“ davor, speichert sie mit CR-LF-Zeilenenden und
startet den Assembler darauf. Hält bei der ersten DATEI an, die scheitert.
Ohne DATEI öffnet sich das Fenster: legen Sie Stückquellen darauf ab, um sie zu
bauen; das Fenster zeigt, was jeder Assembler schreibt und wie er endete.

  -h, --help       diese Hilfe anzeigen und beenden
      --version    Versionsinformation anzeigen und beenden
      --wait       die DATEIen nacheinander bauen und auf jeden Assembler
                   warten (er schreibt in die Standardausgabe und
                   Standardfehlerausgabe dieses Programms); der erste
                   Fehlschlag, einer DATEI oder ihres Assemblers, hält den
                   Rest an. Braucht eine DATEI
      --error-box  Fehler auch in einem Fenster zeigen (für den Starter der
                   Arbeitsfläche)
      --           jedes Argument danach ist eine DATEI, auch eines, das mit
                   „-“ beginnt

Der Assembler ist „rasm“ neben diesem Programm, sonst „rasm.exe“ daneben, sonst
„rasm“ in PATH. Er wird so gestartet:
  rasm DATEI -o DATEI-ohne-ihre-Endung
Gibt es keinen, wird keine DATEI verändert.

Rückgabewert: 0, wenn jede DATEI gebaut wurde (ihr Assembler gestartet; mit
--wait auch mit Status 0 beendet), 1 nach einem Fehler, 2 bei falschem Aufruf,
3 mit --wait, wenn ein Assembler scheiterte.
</translation>
    </message>
</context>
<context>
    <name>Output</name>
    <message>
        <source>write error</source>
        <translation>Schreibfehler</translation>
    </message>
</context>
<context>
    <name>OutputView</name>
    <message>
        <source>[earlier lines not kept: %1]</source>
        <translation>[frühere Zeilen nicht behalten: %1]</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>no errors</source>
        <translation>keine Fehler</translation>
    </message>
    <message>
        <source>error %1 of %2: %3</source>
        <translation>Fehler %1 von %2: %3</translation>
    </message>
    <message>
        <source>wrapped to the first error; %1</source>
        <translation>wieder beim ersten Fehler; %1</translation>
    </message>
    <message>
        <source>wrapped to the last error; %1</source>
        <translation>wieder beim letzten Fehler; %1</translation>
    </message>
</context>
<context>
    <name>ShownBuilds</name>
    <message>
        <source>Building %1</source>
        <translation>Baue %1</translation>
    </message>
    <message>
        <source>%1: FAILED, the assembler was ended by %2</source>
        <translation>%1: FEHLGESCHLAGEN, der Assembler wurde durch %2 beendet</translation>
    </message>
    <message>
        <source>%1: FAILED, the assembler ended with status %2</source>
        <translation>%1: FEHLGESCHLAGEN, der Assembler endete mit Status %2</translation>
    </message>
    <message>
        <source>%1: done, status 0</source>
        <translation>%1: fertig, Status 0</translation>
    </message>
    <message>
        <source>%1: done, status 0, output %2</source>
        <translation>%1: fertig, Status 0, Ausgabe %2</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>Try &apos;zelq-conv --help&apos; for more information.</source>
        <translation>„zelq-conv --help“ liefert weitere Informationen.</translation>
    </message>
    <message>
        <source>option &apos;--wait&apos; needs a FILE to build</source>
        <translation>Option „--wait“ braucht eine DATEI zum Bauen</translation>
    </message>
    <message>
        <source>waiting for another build of %1 to save it</source>
        <translation>warte, bis ein anderer Bau von %1 sie gespeichert hat</translation>
    </message>
</context>
<context>
    <name>Unexpected</name>
    <message>
        <source>memory exhausted</source>
        <translation>Speicher erschöpft</translation>
    </message>
    <message>
        <source>unexpected error</source>
        <translation>unerwarteter Fehler</translation>
    </message>
</context>
</TS>

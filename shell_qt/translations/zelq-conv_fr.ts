<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Display</name>
    <message>
        <source>no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)</source>
        <translation>aucun écran où ouvrir la fenêtre (DISPLAY et WAYLAND_DISPLAY ne sont pas définies)</translation>
    </message>
    <message>
        <source>cannot open the window on X: DISPLAY is not set</source>
        <translation>impossible d&apos;ouvrir la fenêtre sous X : DISPLAY n&apos;est pas définie</translation>
    </message>
    <message>
        <source>cannot open display %1</source>
        <translation>impossible d&apos;ouvrir l&apos;écran %1</translation>
    </message>
    <message>
        <source>cannot open Wayland display %1</source>
        <translation>impossible d&apos;ouvrir l&apos;écran Wayland %1</translation>
    </message>
    <message>
        <source>cannot open the window: Qt&apos;s %1 plugin is not installed</source>
        <translation>impossible d&apos;ouvrir la fenêtre : le greffon %1 de Qt n&apos;est pas installé</translation>
    </message>
</context>
<context>
    <name>Failures</name>
    <message>
        <source>the assembler failed on %1 (signal %2)</source>
        <translation>l&apos;assembleur a échoué sur %1 (signal %2)</translation>
    </message>
    <message>
        <source>the assembler failed on %1 (status %2)</source>
        <translation>l&apos;assembleur a échoué sur %1 (code %2)</translation>
    </message>
</context>
<context>
    <name>Fatal</name>
    <message>
        <source>cannot open the window: Qt cannot start its platform %1</source>
        <translation>impossible d&apos;ouvrir la fenêtre : Qt ne peut pas démarrer sa plateforme %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Open Songs…</source>
        <translation>&amp;Ouvrir des morceaux…</translation>
    </message>
    <message>
        <source>&amp;Paste Songs</source>
        <translation>&amp;Coller des morceaux</translation>
    </message>
    <message>
        <source>C&amp;lear Output</source>
        <translation>&amp;Effacer la sortie</translation>
    </message>
    <message>
        <source>What the assembler writes for each song appears here.</source>
        <translation>Ce que l&apos;assembleur écrit pour chaque morceau s&apos;affiche ici.</translation>
    </message>
    <message>
        <source>File being built</source>
        <translation>Fichier en cours de construction</translation>
    </message>
    <message>
        <source>Assembler output</source>
        <translation>Sortie de l&apos;assembleur</translation>
    </message>
    <message>
        <source>Open Songs</source>
        <translation>Ouvrir des morceaux</translation>
    </message>
    <message>
        <source>Assembler sources (*.asm)</source>
        <translation>Sources assembleur (*.asm)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Nothing was built</source>
        <translation>Rien n&apos;a été construit</translation>
    </message>
    <message>
        <source>The clipboard holds no file</source>
        <translation>Le presse-papiers ne contient aucun fichier</translation>
    </message>
    <message>
        <source>The drop brought no file.</source>
        <translation>Le dépôt n&apos;a apporté aucun fichier.</translation>
    </message>
    <message>
        <source>Waiting for another build of %1 to save it</source>
        <translation>En attente qu&apos;une autre construction de %1 l&apos;enregistre</translation>
    </message>
    <message>
        <source>This build follows once it has</source>
        <translation>Cette construction suivra dès qu&apos;elle l&apos;aura fait</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Échec : %1</translation>
    </message>
    <message>
        <source>Drag asm file to here.</source>
        <translation>Faites glisser un fichier asm ici.</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Impossible d&apos;ouvrir le fichier %1</translation>
    </message>
    <message>
        <source>Cannot open file %1: %2</source>
        <translation>Impossible d&apos;ouvrir le fichier %1 : %2</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Impossible de créer le fichier %1</translation>
    </message>
    <message>
        <source>Cannot create file %1: %2</source>
        <translation>Impossible de créer le fichier %1 : %2</translation>
    </message>
    <message>
        <source>Cannot run %1</source>
        <translation>Impossible d&apos;exécuter %1</translation>
    </message>
    <message>
        <source>Cannot run %1: %2</source>
        <translation>Impossible d&apos;exécuter %1 : %2</translation>
    </message>
    <message>
        <source>Cannot find the assembler: looked for rasm and rasm.exe in %1 and for rasm in PATH; install rasm, for instance in /usr/local/bin</source>
        <translation>Impossible de trouver l&apos;assembleur : rasm et rasm.exe cherchés dans %1 et rasm dans PATH ; installez rasm, par exemple dans /usr/local/bin</translation>
    </message>
    <message>
        <source>Cannot read the file %1: it contains NUL bytes</source>
        <translation>Impossible de lire le fichier %1 : il contient des octets NUL</translation>
    </message>
    <message>
        <source>Cannot build the file %1: it is not text, so it is no song source</source>
        <translation>Impossible de construire le fichier %1 : ce n&apos;est pas du texte, donc pas la source d&apos;un morceau</translation>
    </message>
    <message>
        <source>Error reading from the file %1</source>
        <translation>Erreur de lecture du fichier %1</translation>
    </message>
    <message>
        <source>Error reading from the file %1: %2</source>
        <translation>Erreur de lecture du fichier %1 : %2</translation>
    </message>
    <message>
        <source>Error writing to the file %1</source>
        <translation>Erreur d&apos;écriture dans le fichier %1</translation>
    </message>
    <message>
        <source>Error writing to the file %1: %2</source>
        <translation>Erreur d&apos;écriture dans le fichier %1 : %2</translation>
    </message>
    <message>
        <source>Cannot create the window %1</source>
        <translation>Impossible de créer la fenêtre %1</translation>
    </message>
    <message>
        <source>Left %1 as it is: it changed while it was being built</source>
        <translation>%1 laissé tel quel : il a changé pendant sa construction</translation>
    </message>
    <message>
        <source>Cannot create a file in the folder %1</source>
        <translation>Impossible de créer un fichier dans le dossier %1</translation>
    </message>
    <message>
        <source>Cannot create a file in the folder %1: %2</source>
        <translation>Impossible de créer un fichier dans le dossier %1 : %2</translation>
    </message>
    <message>
        <source>Error writing to a file in the folder %1</source>
        <translation>Erreur d&apos;écriture dans un fichier du dossier %1</translation>
    </message>
    <message>
        <source>Error writing to a file in the folder %1: %2</source>
        <translation>Erreur d&apos;écriture dans un fichier du dossier %1 : %2</translation>
    </message>
    <message>
        <source>Cannot read the window description (%1)</source>
        <translation>Impossible de lire la description de la fenêtre (%1)</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>N&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>The file got shorter while it was read</source>
        <translation>Le fichier a raccourci pendant sa lecture</translation>
    </message>
    <message>
        <source>Not the name of a local file</source>
        <translation>N&apos;est pas le nom d&apos;un fichier local</translation>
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
        <translation>Utilisation : zelq-conv [OPTION]... [FICHIER]...
Construit chaque source de morceau FICHIER dans l&apos;ordre donné : place la ligne
d&apos;origine « org #d500 » en tête, l&apos;enregistre avec des fins de ligne CR LF et
lance l&apos;assembleur dessus. S&apos;arrête au premier FICHIER qui échoue.
Sans FICHIER, ouvre la fenêtre : déposez-y des sources de morceaux pour les
construire ; la fenêtre montre ce que chaque assembleur écrit et comment il
s&apos;est terminé.

  -h, --help       afficher cette aide et quitter
      --version    afficher la version et quitter
      --wait       construire les FICHIERs l&apos;un après l&apos;autre, en attendant
                   chaque assembleur (il écrit sur la sortie standard et la
                   sortie d&apos;erreur de ce programme) ; le premier échec, d&apos;un
                   FICHIER ou de son assembleur, arrête le reste. Demande un
                   FICHIER
      --error-box  afficher aussi les erreurs dans une boîte (pour le lanceur
                   du bureau)
      --           chaque argument qui le suit est un FICHIER, même s&apos;il
                   commence par « - »

L&apos;assembleur est « rasm » à côté de ce programme, sinon « rasm.exe » à côté de
lui, sinon « rasm » dans PATH. Il est lancé ainsi :
  rasm FICHIER -o FICHIER-sans-son-extension
S&apos;il n&apos;y en a aucun, aucun FICHIER n&apos;est modifié.

Code de sortie : 0 quand chaque FICHIER a été construit (son assembleur lancé ;
avec --wait, terminé aussi avec le code 0), 1 après une erreur, 2 pour une
erreur d&apos;utilisation, 3 avec --wait quand un assembleur a échoué.
</translation>
    </message>
</context>
<context>
    <name>Output</name>
    <message>
        <source>write error</source>
        <translation>erreur d&apos;écriture</translation>
    </message>
</context>
<context>
    <name>OutputView</name>
    <message>
        <source>[earlier lines not kept: %1]</source>
        <translation>[lignes précédentes non conservées : %1]</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>no errors</source>
        <translation>aucune erreur</translation>
    </message>
    <message>
        <source>error %1 of %2: %3</source>
        <translation>erreur %1 sur %2 : %3</translation>
    </message>
    <message>
        <source>wrapped to the first error; %1</source>
        <translation>retour à la première erreur ; %1</translation>
    </message>
    <message>
        <source>wrapped to the last error; %1</source>
        <translation>retour à la dernière erreur ; %1</translation>
    </message>
</context>
<context>
    <name>ShownBuilds</name>
    <message>
        <source>Building %1</source>
        <translation>Construction de %1</translation>
    </message>
    <message>
        <source>%1: FAILED, the assembler was ended by %2</source>
        <translation>%1 : ÉCHEC, l&apos;assembleur a été arrêté par %2</translation>
    </message>
    <message>
        <source>%1: FAILED, the assembler ended with status %2</source>
        <translation>%1 : ÉCHEC, l&apos;assembleur s&apos;est terminé avec le code %2</translation>
    </message>
    <message>
        <source>%1: done, status 0</source>
        <translation>%1 : terminé, code 0</translation>
    </message>
    <message>
        <source>%1: done, status 0, output %2</source>
        <translation>%1 : terminé, code 0, sortie %2</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>Try &apos;zelq-conv --help&apos; for more information.</source>
        <translation>Saisissez « zelq-conv --help » pour plus d&apos;informations.</translation>
    </message>
    <message>
        <source>option &apos;--wait&apos; needs a FILE to build</source>
        <translation>l&apos;option « --wait » demande un FICHIER à construire</translation>
    </message>
    <message>
        <source>waiting for another build of %1 to save it</source>
        <translation>en attente qu&apos;une autre construction de %1 l&apos;enregistre</translation>
    </message>
</context>
<context>
    <name>Unexpected</name>
    <message>
        <source>memory exhausted</source>
        <translation>mémoire épuisée</translation>
    </message>
    <message>
        <source>unexpected error</source>
        <translation>erreur inattendue</translation>
    </message>
</context>
</TS>

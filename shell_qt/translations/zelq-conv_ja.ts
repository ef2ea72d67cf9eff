<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>Display</name>
    <message>
        <source>no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)</source>
        <translation>ウィンドウを開くディスプレイがありません (DISPLAY も WAYLAND_DISPLAY も設定されていません)</translation>
    </message>
    <message>
        <source>cannot open display %1</source>
        <translation>ディスプレイ %1 に接続できません</translation>
    </message>
    <message>
        <source>cannot open Wayland display %1</source>
        <translation>Wayland ディスプレイ %1 を開けません</translation>
    </message>
    <message>
        <source>cannot open the window: Qt&apos;s %1 plugin is not installed</source>
        <translation>ウィンドウを開けません: Qt の %1 プラグインがインストールされていません</translation>
    </message>
    <message>
        <source>cannot open the window on X: DISPLAY is not set</source>
        <translation>X にウィンドウを開けません: DISPLAY が設定されていません</translation>
    </message>
</context>
<context>
    <name>Failures</name>
    <message>
        <source>the assembler failed on %1 (status %2)</source>
        <translation>%1 のアセンブルに失敗しました (ステータス %2)</translation>
    </message>
    <message>
        <source>the assembler failed on %1 (signal %2)</source>
        <translation>%1 のアセンブルに失敗しました (シグナル %2)</translation>
    </message>
</context>
<context>
    <name>Fatal</name>
    <message>
        <source>cannot open the window: Qt cannot start its platform %1</source>
        <translation>ウィンドウを開けません: Qt がプラットフォーム %1 を開始できません</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Open Songs…</source>
        <translation>曲を開く(&amp;O)…</translation>
    </message>
    <message>
        <source>&amp;Paste Songs</source>
        <translation>曲を貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>C&amp;lear Output</source>
        <translation>出力を消去(&amp;L)</translation>
    </message>
    <message>
        <source>What the assembler writes for each song appears here.</source>
        <translation>曲ごとにアセンブラの出力がここに表示されます。</translation>
    </message>
    <message>
        <source>File being built</source>
        <translation>ビルド中のファイル</translation>
    </message>
    <message>
        <source>Assembler output</source>
        <translation>アセンブラの出力</translation>
    </message>
    <message>
        <source>Open Songs</source>
        <translation>曲を開く</translation>
    </message>
    <message>
        <source>Assembler sources (*.asm)</source>
        <translation>アセンブラのソース (*.asm)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>The drop brought no file.</source>
        <translation>ドロップにファイルがありません。</translation>
    </message>
    <message>
        <source>Waiting for another build of %1 to save it</source>
        <translation>%1 を保存中の別のビルドを待っています</translation>
    </message>
    <message>
        <source>This build follows once it has</source>
        <translation>その保存が終わるとこのビルドが続きます</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>失敗: %1</translation>
    </message>
    <message>
        <source>Nothing was built</source>
        <translation>何もビルドされませんでした</translation>
    </message>
    <message>
        <source>The clipboard holds no file</source>
        <translation>クリップボードにファイルがありません</translation>
    </message>
    <message>
        <source>Drag asm file to here.</source>
        <translation>asm ファイルをここにドラッグしてください。</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>ファイル %1 は開けません</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>ファイル %1 を作成できません</translation>
    </message>
    <message>
        <source>Cannot run %1</source>
        <translation>ファイル %1 を実行できません</translation>
    </message>
    <message>
        <source>Cannot run %1: %2</source>
        <translation>ファイル %1 を実行できません: %2</translation>
    </message>
    <message>
        <source>Cannot create a file in the folder %1</source>
        <translation>フォルダ %1 にファイルを作成できません</translation>
    </message>
    <message>
        <source>Cannot create a file in the folder %1: %2</source>
        <translation>フォルダ %1 にファイルを作成できません: %2</translation>
    </message>
    <message>
        <source>Error writing to a file in the folder %1</source>
        <translation>フォルダ %1 のファイルへの書き込みエラー</translation>
    </message>
    <message>
        <source>Error writing to a file in the folder %1: %2</source>
        <translation>フォルダ %1 のファイルへの書き込みエラー: %2</translation>
    </message>
    <message>
        <source>Left %1 as it is: it changed while it was being built</source>
        <translation>ファイル %1 はビルド中に変更されたため、そのままにしました</translation>
    </message>
    <message>
        <source>Cannot read the file %1: it contains NUL bytes</source>
        <translation>ファイル %1 には NUL バイトが含まれています</translation>
    </message>
    <message>
        <source>Cannot build the file %1: it is not text, so it is no song source</source>
        <translation>ファイル %1 はテキストではないため、曲のソースではありません</translation>
    </message>
    <message>
        <source>Error reading from the file %1</source>
        <translation>ファイル %1 の読み込みエラー</translation>
    </message>
    <message>
        <source>Error writing to the file %1</source>
        <translation>ファイル %1 への書き込みエラー</translation>
    </message>
    <message>
        <source>Cannot create the window %1</source>
        <translation>ウィンドウ %1 を作成できません</translation>
    </message>
    <message>
        <source>Cannot read the window description (%1)</source>
        <translation>フォーム記述を読み込めません (%1)</translation>
    </message>
    <message>
        <source>Cannot open file %1: %2</source>
        <translation>ファイル %1 は開けません: %2</translation>
    </message>
    <message>
        <source>Cannot create file %1: %2</source>
        <translation>ファイル %1 を作成できません: %2</translation>
    </message>
    <message>
        <source>Error reading from the file %1: %2</source>
        <translation>ファイル %1 の読み込みエラー: %2</translation>
    </message>
    <message>
        <source>Error writing to the file %1: %2</source>
        <translation>ファイル %1 への書き込みエラー: %2</translation>
    </message>
    <message>
        <source>Cannot find the assembler: looked for rasm and rasm.exe in %1 and for rasm in PATH; install rasm, for instance in /usr/local/bin</source>
        <translation>アセンブラが見つかりません: %1 に rasm も rasm.exe もなく、PATH に rasm もありません。rasm をインストールしてください (例えば /usr/local/bin に)</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>The file got shorter while it was read</source>
        <translation>読み込み中にファイルが短くなりました</translation>
    </message>
    <message>
        <source>Not the name of a local file</source>
        <translation>ローカルファイルの名前ではありません</translation>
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
        <translation>使い方: zelq-conv [オプション]... [ファイル]...
曲のソースファイルを指定された順にビルドします: 先頭に原点行 &quot;org #d500&quot; を
置き、行末を CR LF にして保存し、アセンブラを起動します。
失敗したファイルがあるとそこで止まります。
ファイルを指定しないとウィンドウを開きます: 曲のソースをドロップすると
ビルドし、各アセンブラの出力と終わり方をウィンドウに表示します。

  -h, --help       このヘルプを表示して終了する
      --version    バージョンを表示して終了する
      --wait       ファイルを一つずつビルドし、そのつどアセンブラの終了を
                   待つ (アセンブラはこのプログラムの標準出力と標準エラー
                   出力に書き込む)。ファイルかそのアセンブラが失敗すると
                   残りはビルドしない。ファイルの指定が必要
      --error-box  エラーをボックスにも表示する (デスクトップのランチャー用)
      --           これ以降の引数はすべてファイルとする (&apos;-&apos; で始まるものも)

アセンブラはこのプログラムと同じフォルダの &quot;rasm&quot;、なければ同じフォルダの
&quot;rasm.exe&quot;、なければ PATH 上の &quot;rasm&quot; です。
起動の形式: rasm ファイル -o 拡張子を除いたファイル
アセンブラがないときは、どのファイルも変更しません。

終了ステータス: すべてのファイルをビルドした (アセンブラを起動した。--wait
ではさらにステータス 0 で終了した) とき 0、エラーのとき 1、使い方の誤りの
とき 2、--wait でアセンブラが失敗したとき 3。
</translation>
    </message>
</context>
<context>
    <name>Output</name>
    <message>
        <source>write error</source>
        <translation>書き込みエラー</translation>
    </message>
</context>
<context>
    <name>OutputView</name>
    <message>
        <source>[earlier lines not kept: %1]</source>
        <translation>[保持していない前の行: %1]</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <source>no errors</source>
        <translation>エラーはありません</translation>
    </message>
    <message>
        <source>error %1 of %2: %3</source>
        <translation>エラー %1/%2: %3</translation>
    </message>
    <message>
        <source>wrapped to the first error; %1</source>
        <translation>最初のエラーに戻りました。%1</translation>
    </message>
    <message>
        <source>wrapped to the last error; %1</source>
        <translation>最後のエラーに戻りました。%1</translation>
    </message>
</context>
<context>
    <name>ShownBuilds</name>
    <message>
        <source>Building %1</source>
        <translation>%1 をビルド中</translation>
    </message>
    <message>
        <source>%1: FAILED, the assembler was ended by %2</source>
        <translation>%1: 失敗 (アセンブラはシグナル %2 で終了)</translation>
    </message>
    <message>
        <source>%1: FAILED, the assembler ended with status %2</source>
        <translation>%1: 失敗 (アセンブラはステータス %2 で終了)</translation>
    </message>
    <message>
        <source>%1: done, status 0</source>
        <translation>%1: 完了 (ステータス 0)</translation>
    </message>
    <message>
        <source>%1: done, status 0, output %2</source>
        <translation>%1: 完了 (ステータス 0)、出力 %2</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>Try &apos;zelq-conv --help&apos; for more information.</source>
        <translation>詳しくは &apos;zelq-conv --help&apos; を実行してください。</translation>
    </message>
    <message>
        <source>option &apos;--wait&apos; needs a FILE to build</source>
        <translation>オプション &apos;--wait&apos; にはビルドするファイルが必要です</translation>
    </message>
    <message>
        <source>waiting for another build of %1 to save it</source>
        <translation>%1 を保存中の別のビルドを待っています</translation>
    </message>
</context>
<context>
    <name>Unexpected</name>
    <message>
        <source>memory exhausted</source>
        <translation>メモリを使い果たしました</translation>
    </message>
    <message>
        <source>unexpected error</source>
        <translation>予期しないエラー</translation>
    </message>
</context>
</TS>

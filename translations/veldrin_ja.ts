<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>cli</name>
    <message>
        <source>Try &apos;veldrin-cli --help&apos;.</source>
        <translation>使い方は &apos;veldrin-cli --help&apos; で表示できます。</translation>
    </message>
    <message>
        <source>settings file not found: %1</source>
        <translation>設定ファイルが見つかりません: %1</translation>
    </message>
    <message>
        <source>the settings file is a folder: %1</source>
        <translation>設定ファイルとしてフォルダが指定されました: %1</translation>
    </message>
    <message>
        <source>--save needs a regular settings file: %1</source>
        <translation>--save には通常のファイルの設定ファイルが必要です: %1</translation>
    </message>
    <message>
        <source>cannot read the settings file %1: %2</source>
        <translation>設定ファイル %1 を読めません: %2</translation>
    </message>
    <message>
        <source>
Stopping after the current file (Ctrl-C again quits at once)
</source>
        <translation>
処理中のファイルの後で中断します（もう一度 Ctrl-C を押すとすぐに終了します）
</translation>
    </message>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>フォルダ %1 は存在しません</translation>
    </message>
    <message>
        <source>could not save the settings to %1: %2</source>
        <translation>設定を %1 に保存できませんでした: %2</translation>
    </message>
    <message>
        <source>%1/%2 files listed in %3</source>
        <translation>%1/%2 ファイルを %3 に出力しました</translation>
    </message>
    <message>
        <source>Writes an HTML catalogue of the pictures in a folder.</source>
        <translation>フォルダの画像の HTML カタログを作成します。</translation>
    </message>
    <message>
        <source>the folder to search, as if typed into the folder box</source>
        <translation>検索するフォルダ（処理対象フォルダ欄に入力したものとして扱います）</translation>
    </message>
    <message>
        <source>settings file to read (default: the program&apos;s settings file)</source>
        <translation>読み込む設定ファイル（省略時はプログラムの設定ファイル）</translation>
    </message>
    <message>
        <source>set one of the 34 keys for this run (repeatable, applied after the file)</source>
        <translation>この実行に限り34個の設定キーのひとつを設定します（繰り返し指定可、設定ファイルの後に適用）</translation>
    </message>
    <message>
        <source>write the settings back after the run, with the run&apos;s corrections</source>
        <translation>実行後、実行中の補正を含めて設定を書き戻します</translation>
    </message>
    <message>
        <source>answer Yes to the list-file overwrite questions (otherwise No)</source>
        <translation>リストファイルの上書きの確認に「はい」と答えます（省略時は「いいえ」）</translation>
    </message>
    <message>
        <source>answer Yes to the TGA conversion question (otherwise No)</source>
        <translation>TGA 変換の確認に「はい」と答えます（省略時は「いいえ」）</translation>
    </message>
    <message>
        <source>answer to thumbnail name clashes: overwrite or keep (otherwise keep)</source>
        <translation>サムネイル名が重複した時の答え（overwriteは上書き、keepは残す、省略時はkeep）</translation>
    </message>
    <message>
        <source>answer Ignore to error boxes (otherwise Abort)</source>
        <translation>エラーに「無視」と答えます（省略時は「中止」）</translation>
    </message>
    <message>
        <source>open the result with its associated program when done</source>
        <translation>終了後、結果を関連付けられたプログラムで開きます</translation>
    </message>
    <message>
        <source>no progress output</source>
        <translation>進行状況を表示しません</translation>
    </message>
    <message>
        <source>screen size in pixels for the size checks (default 1920x1080 at 96 dpi)</source>
        <translation>サイズの検査に使う画面の大きさ（ピクセル、省略時は 96 dpi の 1920x1080）</translation>
    </message>
    <message>
        <source>show this help</source>
        <translation>このヘルプを表示します</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>バージョンを表示します</translation>
    </message>
    <message>
        <source>
Exit status: 0 the list was written (also after a stop); 1 the run ended before writing it; 2 a usage error; 3 the list was written but --save failed.
</source>
        <translation>
終了ステータス: 0 リストを作成した（中断した場合も含む）、1 リストを作成する前に終了した、2 使い方の誤り、3 リストは作成したが --save に失敗した。
</translation>
    </message>
    <message>
        <source>only one FOLDER may be given</source>
        <translation>FOLDER はひとつだけ指定できます</translation>
    </message>
    <message>
        <source>--set needs KEY=VALUE, not &quot;%1&quot;</source>
        <translation>--set には KEY=VALUE を指定してください（&quot;%1&quot; ではなく）</translation>
    </message>
    <message>
        <source>--thumbnails takes overwrite or keep, not &quot;%1&quot;</source>
        <translation>--thumbnails には overwrite か keep を指定してください（&quot;%1&quot; ではなく）</translation>
    </message>
    <message>
        <source>--screen takes WIDTHxHEIGHT in pixels, such as 1920x1080</source>
        <translation>--screen には 1920x1080 のように 横x縦 をピクセルで指定してください</translation>
    </message>
    <message>
        <source>unknown settings key &quot;%1&quot;</source>
        <translation>不明な設定キー &quot;%1&quot;</translation>
    </message>
    <message>
        <source>はい</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>いいえ</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>再試行</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>無視</source>
        <translation>無視</translation>
    </message>
    <message>
        <source>[y/n] </source>
        <translation>[y/n] </translation>
    </message>
    <message>
        <source>[a]bort, [r]etry, [i]gnore? </source>
        <translation>[a]中止, [r]再試行, [i]無視? </translation>
    </message>
    <message>
        <source>veldrin-cli: warning: %1 thumbnail(s) could not be written, the entries show the pictures instead; the first: %2</source>
        <translation>veldrin-cli: 警告: %1 個のサムネイルを書き込めなかったため、その項目には元の画像を表示します。最初の原因: %2</translation>
    </message>
    <message>
        <source>No program could open %1</source>
        <translation>%1 を開くプログラムが見つかりませんでした</translation>
    </message>
    <message>
        <source>the list was not replaced; --overwrite replaces an existing list</source>
        <translation>リストは置き換えられませんでした。--overwrite で既存のリストを置き換えます</translation>
    </message>
    <message>
        <source>search folders reached through symbolic links too (each folder once; nothing is written outside the searched folder)</source>
        <translation>シンボリックリンクの先のフォルダも検索する（各フォルダ 1 回だけ。検索したフォルダの外には何も書きません）</translation>
    </message>
    <message>
        <source>cannot use the settings file %1: %2</source>
        <translation>設定ファイル %1 を使えません: %2</translation>
    </message>
    <message>
        <source>no folder to search: give FOLDER, or set FOLDER in the settings file</source>
        <translation>検索するフォルダがありません。FOLDER を指定するか、設定ファイルに FOLDER を設定してください</translation>
    </message>
    <message>
        <source>veldrin-cli: warning: %1 picture(s) could not be converted to JPEG, the entries show the original files; the first: %2</source>
        <translation>veldrin-cli: 警告: %1 件の画像を JPEG に変換できなかったので、元のファイルを表示しています。最初: %2</translation>
    </message>
    <message>
        <source>veldrin-cli: warning: %1 picture(s) are damaged and were shown as far as their data went; the first: %2</source>
        <translation>veldrin-cli: 警告: %1 件の画像が壊れているので、データのあるところまで表示しています。最初: %2</translation>
    </message>
    <message>
        <source>veldrin-cli: warning: %1 existing thumbnail(s) were kept and are not used, the entries show the pictures instead (--thumbnails=overwrite renews them); the first: %2</source>
        <translation>veldrin-cli: 警告: 既存のサムネイル画像 %1 件を残したので使わず、元の画像を表示しています（--thumbnails=overwrite で作り直します）。最初: %2</translation>
    </message>
    <message>
        <source>the folder to search; a FOLDER argument replaces it</source>
        <translation>検索するフォルダ。引数の FOLDER で置き換わります</translation>
    </message>
    <message>
        <source>search the subfolders too</source>
        <translation>サブフォルダも検索する</translation>
    </message>
    <message>
        <source>kind of list: 0 the pictures, 1 thumbnails with links, 2 links with file names</source>
        <translation>リストの種類: 0 画像そのもの、1 サムネイルとリンク、2 ファイル名とリンク</translation>
    </message>
    <message>
        <source>displayed picture size in pixels, width and height</source>
        <translation>表示する画像の大きさ（ピクセル、幅と高さ）</translation>
    </message>
    <message>
        <source>scale each picture exactly, from its real size</source>
        <translation>実際の大きさから画像ごとに正確に縮小する</translation>
    </message>
    <message>
        <source>put the thumbnails into a table</source>
        <translation>サムネイルを表に入れる</translation>
    </message>
    <message>
        <source>number of table columns</source>
        <translation>表の列数</translation>
    </message>
    <message>
        <source>file extensions to collect, comma-separated, without dots</source>
        <translation>集めるファイルの拡張子（コンマ区切り、ドットなし）</translation>
    </message>
    <message>
        <source>write the list into the program&apos;s output folder, not the searched one</source>
        <translation>リストを検索したフォルダではなくプログラムの出力フォルダに書く</translation>
    </message>
    <message>
        <source>name of the list file, without .html</source>
        <translation>リストファイルの名前（.html なし）</translation>
    </message>
    <message>
        <source>size limit of a list file: 0 none, 1 512K ... 4 4096K (kept only)</source>
        <translation>リストファイルの大きさの上限: 0 なし、1 512K ... 4 4096K（保存のみ）</translation>
    </message>
    <message>
        <source>limit the number of pictures in one list file</source>
        <translation>1 つのリストファイルの画像の数を制限する</translation>
    </message>
    <message>
        <source>that limit: pictures per list file</source>
        <translation>その上限: リストファイルごとの画像の数</translation>
    </message>
    <message>
        <source>one list file per folder</source>
        <translation>フォルダごとに 1 つのリストファイル</translation>
    </message>
    <message>
        <source>links with relative folder names</source>
        <translation>相対的なフォルダ名でリンクする</translation>
    </message>
    <message>
        <source>write a frame set</source>
        <translation>フレームセットを書く</translation>
    </message>
    <message>
        <source>frame layout: 0 top and bottom, 1 left and right (kept only)</source>
        <translation>フレームの配置: 0 上下、1 左右（保存のみ）</translation>
    </message>
    <message>
        <source>enlarge pictures smaller than the displayed size</source>
        <translation>表示する大きさより小さい画像を拡大する</translation>
    </message>
    <message>
        <source>background colour of the page</source>
        <translation>ページの背景色</translation>
    </message>
    <message>
        <source>background colour of the table cells</source>
        <translation>表のセルの背景色</translation>
    </message>
    <message>
        <source>write thumbnail files beside the pictures</source>
        <translation>画像の隣にサムネイル画像ファイルを書く</translation>
    </message>
    <message>
        <source>text added to a picture&apos;s name to name its thumbnail</source>
        <translation>サムネイルの名前にするため画像の名前に付ける文字</translation>
    </message>
    <message>
        <source>simple size correction: 0 fixed, 1 width first, 2 height first</source>
        <translation>簡易サイズ補正: 0 固定、1 幅優先、2 高さ優先</translation>
    </message>
    <message>
        <source>show the titles of .html and .htm files in their links</source>
        <translation>.html と .htm ファイルのタイトルをリンクに表示する</translation>
    </message>
    <message>
        <source>title of the page; empty lets the program choose one</source>
        <translation>ページのタイトル。空ならプログラムが決めます</translation>
    </message>
    <message>
        <source>where SPICNAME goes: 0 before the file name, 1 after it</source>
        <translation>SPICNAME の位置: 0 ファイル名の前、1 後ろ</translation>
    </message>
    <message>
        <source>JPEG quality of the thumbnails</source>
        <translation>サムネイルの JPEG 品質</translation>
    </message>
    <message>
        <source>write progressive JPEG thumbnails</source>
        <translation>プログレッシブ JPEG のサムネイルを書く</translation>
    </message>
    <message>
        <source>scaling: 1 BLACKONWHITE, 2 WHITEONBLACK, 3 COLORONCOLOR, 4 HALFTONE</source>
        <translation>縮小方法: 1 BLACKONWHITE、2 WHITEONBLACK、3 COLORONCOLOR、4 HALFTONE</translation>
    </message>
    <message>
        <source>sort item: 0 none, 1 name, 2 name alone, 3 date, 4 size (kept only)</source>
        <translation>並べ替えの項目: 0 なし、1 名前、2 名前のみ、3 日付、4 大きさ（保存のみ）</translation>
    </message>
    <message>
        <source>sort in descending order</source>
        <translation>降順に並べ替える</translation>
    </message>
    <message>
        <source>width of the frame set&apos;s index frame, in pixels or percent</source>
        <translation>フレームセットの目次フレームの幅（ピクセルまたはパーセント）</translation>
    </message>
    <message>
        <source>text colour of the table cells</source>
        <translation>表のセルの文字色</translation>
    </message>
    <message>
        <source>details under each thumbnail: name, size, file size, date, comment, folder, time</source>
        <translation>サムネイルの下の詳細: 名前、大きさ、ファイルサイズ、日付、コメント、フォルダ、時刻</translation>
    </message>
    <message>
        <source>text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>%1 or more</source>
        <translation>%1 以上</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>（なし）</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>（空）</translation>
    </message>
    <message>
        <source>Settings keys for --set KEY=VALUE (the settings file itself is read leniently; see veldrin-cli(1)):
</source>
        <translation>--set KEY=VALUE の設定キー（設定ファイル自体は寛容に読みます。veldrin-cli(1) を参照）:
</translation>
    </message>
    <message>
        <source>KEY</source>
        <translation>キー</translation>
    </message>
    <message>
        <source>VALUES</source>
        <translation>値</translation>
    </message>
    <message>
        <source>DEFAULT</source>
        <translation>既定値</translation>
    </message>
    <message>
        <source>MEANING</source>
        <translation>意味</translation>
    </message>
    <message>
        <source>any text</source>
        <translation>任意の文字列</translation>
    </message>
    <message>
        <source>0 (off) or 1 (on)</source>
        <translation>0（オフ）または 1（オン）</translation>
    </message>
    <message>
        <source>one of the choices %1 to %2</source>
        <translation>選択肢 %1 から %2 のどれか</translation>
    </message>
    <message>
        <source>a whole number, %1 or more</source>
        <translation>%1 以上の整数</translation>
    </message>
    <message>
        <source>a whole number from %1 to %2</source>
        <translation>%1 から %2 までの整数</translation>
    </message>
    <message>
        <source>a colour number from 0 to 16777215 (red in the lowest byte, 16777215 is white)</source>
        <translation>0 から 16777215 までの色番号（赤が最下位バイト、16777215 は白）</translation>
    </message>
    <message>
        <source>two whole numbers WIDTH,HEIGHT, each 1 or more</source>
        <translation>2 つの整数 幅,高さ（それぞれ 1 以上）</translation>
    </message>
    <message>
        <source>seven characters 0 or 1, such as 1010000</source>
        <translation>0 か 1 の 7 文字（例: 1010000）</translation>
    </message>
    <message>
        <source>%1 takes %2, not &quot;%3&quot;</source>
        <translation>%1 には%2を指定します（&quot;%3&quot; は使えません）</translation>
    </message>
    <message>
        <source>Usage: veldrin [--help | --version]
The desktop program of VELDRIN: it makes an HTML catalogue of a folder of pictures.
Its window holds every setting; veldrin-cli makes the same pages from the command line.

  --help     show this help and exit
  --version  show the version and exit

Any other command line only shows the program&apos;s folder and the command line in a
box, and closing the window then leaves the settings file as it is. See veldrin(1).
</source>
        <translation>使い方: veldrin [--help | --version]
VELDRIN のデスクトッププログラム: 画像のフォルダから HTML カタログを作ります。
ウィンドウにすべての設定があります。veldrin-cli はコマンドラインから同じページを作ります。

  --help     このヘルプを表示して終了します
  --version  バージョンを表示して終了します

それ以外のコマンドラインは、プログラムのフォルダとコマンドラインを表示するだけで、
ウィンドウを閉じても設定ファイルは変わりません。veldrin(1) を参照してください。
</translation>
    </message>
    <message>
        <source>veldrin: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set); veldrin-cli works without one
</source>
        <translation>veldrin: ウィンドウを表示するディスプレイがありません（DISPLAY と WAYLAND_DISPLAY が設定されていません）。veldrin-cli はディスプレイなしで使えます
</translation>
    </message>
    <message>
        <source>answer Yes to the HEIC, HEIF and TIFF conversion question (otherwise No)</source>
        <translation>HEIC・HEIF・TIFF 変換の確認に「はい」と答えます（省略時は「いいえ」）</translation>
    </message>
</context>
<context>
    <name>startup</name>
    <message>
        <source>started with a command line: nothing is saved</source>
        <translation>コマンドライン付きで起動したため保存しません</translation>
    </message>
    <message>
        <source>the file cannot be read: %1</source>
        <translation>ファイルを読めません: %1</translation>
    </message>
    <message>
        <source>the file is larger than 1 MiB</source>
        <translation>ファイルが 1 MiB より大きいです</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CaptureDialog</name>
    <message>
        <source>Frame-time log: %1</source>
        <translation>Frametime-Protokoll: %1</translation>
    </message>
</context>
<context>
    <name>FindGamesDialog</name>
    <message>
        <source>
Found through </source>
        <translation>
Gefunden über </translation>
    </message>
    <message>
        <source>Find games</source>
        <translation>Spiele finden</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Launcher</source>
        <translation>Launcher</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Starts with</source>
        <translation>Startet mit</translation>
    </message>
    <message>
        <source>Candidate</source>
        <translation>Kandidat</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Verwenden</translation>
    </message>
    <message>
        <source>No installation of Crysis or Crysis Warhead found.</source>
        <translation>Keine Installation von Crysis oder Crysis Warhead gefunden.</translation>
    </message>
    <message>
        <source>Found (choose one, and how it starts, to use its folder and that way of starting):</source>
        <translation>Gefunden (eine wählen und wie sie startet, um ihren Ordner und diese Startart zu verwenden):</translation>
    </message>
    <message>
        <source>Not used:</source>
        <translation>Nicht verwendet:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
    <message>
        <source>Quality Settings</source>
        <translation>Qualitätseinstellungen</translation>
    </message>
    <message>
        <source>Overall Quality</source>
        <translation>Gesamtqualität</translation>
    </message>
    <message>
        <source>Texture Quality</source>
        <translation>Texturen</translation>
    </message>
    <message>
        <source>Objects Quality</source>
        <translation>Objekte</translation>
    </message>
    <message>
        <source>Shadows Quality</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>Physics Quality</source>
        <translation>Physik</translation>
    </message>
    <message>
        <source>Shaders Quality</source>
        <translation>Shader</translation>
    </message>
    <message>
        <source>Volumetric Effects</source>
        <translation>Volumeneffekte</translation>
    </message>
    <message>
        <source>Game Effects</source>
        <translation>Spieleffekte</translation>
    </message>
    <message>
        <source>Postprocessing</source>
        <translation>Nachbearbeitung</translation>
    </message>
    <message>
        <source>Particles Quality</source>
        <translation>Partikel</translation>
    </message>
    <message>
        <source>Water Quality</source>
        <translation>Wasser</translation>
    </message>
    <message>
        <source>Sound Quality</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>System Settings</source>
        <translation>Systemeinstellungen</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>AntiAliasing</source>
        <translation>Kantenglättung</translation>
    </message>
    <message>
        <source>Demo Runs (1-99)</source>
        <translation>Demoläufe (1-99)</translation>
    </message>
    <message>
        <source>Time of Day (0-24)</source>
        <translation>Tageszeit (0-24)</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>DirectX</source>
        <translation>DirectX</translation>
    </message>
    <message>
        <source>Enable VSync</source>
        <translation>VSync ein</translation>
    </message>
    <message>
        <source>Custom CVars:</source>
        <translation>Eigene CVars:</translation>
    </message>
    <message>
        <source>1920</source>
        <translation>1920</translation>
    </message>
    <message>
        <source>1200</source>
        <translation>1200</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Timedemo</source>
        <translation>Timedemo</translation>
    </message>
    <message>
        <source>0 = default</source>
        <translation>0 = Standard</translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation>Benchmark</translation>
    </message>
    <message>
        <source>Begin Benchmark</source>
        <translation>Benchmark starten</translation>
    </message>
    <message>
        <source>Add to queue</source>
        <translation>Einreihen</translation>
    </message>
    <message>
        <source>Clear selected</source>
        <translation>Auswahl löschen</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Toggle status</source>
        <translation>Status umschalten</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Requeue all</source>
        <translation>Alle neu einreihen</translation>
    </message>
    <message>
        <source>About - Version 1.0</source>
        <translation>Über - Version 1.0</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:8.25pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Quillmark 1.0 by varnok&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Inspired by older benchmark tools&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;for both games, which never&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;quite worked for me.&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:8pt;&quot;&gt;&lt;br /&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Tuned for the Steam editions.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:8.25pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Quillmark 1.0 von varnok&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Angeregt von älteren Benchmark-Werkzeugen&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;für beide Spiele, die bei mir nie&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;ganz funktioniert haben.&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:8pt;&quot;&gt;&lt;br /&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Abgestimmt auf die Steam-Ausgaben.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Check Crysis directory</source>
        <translation>Crysis-Ordner prüfen</translation>
    </message>
    <message>
        <source>Check Crysis Warhead directory</source>
        <translation>Warhead-Ordner prüfen</translation>
    </message>
    <message>
        <source>Run options...</source>
        <translation>Laufoptionen...</translation>
    </message>
    <message>
        <source>Find games...</source>
        <translation>Spiele finden...</translation>
    </message>
    <message>
        <source>Screenshot Settings</source>
        <translation>Screenshots</translation>
    </message>
    <message>
        <source>Take Screenshot every X frames</source>
        <translation>Screenshot alle X Bilder</translation>
    </message>
    <message>
        <source>Take no Screenshots</source>
        <translation>Keine Screenshots</translation>
    </message>
    <message>
        <source>Take Screenshot on frame X</source>
        <translation>Screenshot bei Bild X</translation>
    </message>
    <message>
        <source>Screenshots Crysis</source>
        <translation>Screenshots Crysis</translation>
    </message>
    <message>
        <source>Screenshots Warhead</source>
        <translation>Screenshots Warhead</translation>
    </message>
    <message>
        <source>No folder of %1 is chosen.</source>
        <translation>Kein Ordner von %1 ist gewählt.</translation>
    </message>
    <message>
        <source>No launcher has %1 at %2, so the ways it starts are not known.</source>
        <translation>Kein Launcher hat %1 in %2, daher sind die Startarten nicht bekannt.</translation>
    </message>
    <message>
        <source>&quot;Find games...&quot; lists the installations found and how each starts; use one of them.</source>
        <translation>„Spiele finden...“ zeigt die gefundenen Installationen und wie jede startet; verwenden Sie eine davon.</translation>
    </message>
    <message>
        <source>Queue variants...</source>
        <translation>Varianten einreihen...</translation>
    </message>
</context>
<context>
    <name>QueueResults</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Export results...</source>
        <translation>Ergebnisse exportieren...</translation>
    </message>
    <message>
        <source>Export frame times...</source>
        <translation>Frametimes exportieren...</translation>
    </message>
    <message>
        <source>Export report...</source>
        <translation>Bericht exportieren...</translation>
    </message>
    <message>
        <source>Add machines...</source>
        <translation>Rechner hinzufügen...</translation>
    </message>
    <message>
        <source>Open results folder</source>
        <translation>Ergebnisordner öffnen</translation>
    </message>
    <message>
        <source>Compare variants...</source>
        <translation>Varianten vergleichen...</translation>
    </message>
    <message>
        <source>Save queue...</source>
        <translation>Warteschlange speichern...</translation>
    </message>
    <message>
        <source>Load queue...</source>
        <translation>Warteschlange laden...</translation>
    </message>
    <message>
        <source>No settings in the queue ran with two or more launch variants.</source>
        <translation>Keine Einstellung der Warteschlange lief mit zwei oder mehr Startvarianten.</translation>
    </message>
    <message>
        <source>&quot;Queue variants...&quot; queues the form&apos;s settings once for each way of starting chosen; the variants are compared once they finished.</source>
        <translation>„Varianten einreihen...“ reiht die Einstellungen des Formulars einmal je gewählter Startart ein; die Varianten werden verglichen, sobald sie fertig sind.</translation>
    </message>
    <message>
        <source>  %1: no frame rates yet</source>
        <translation>  %1: noch keine Bildraten</translation>
    </message>
    <message>
        <source>  %1: %2 fps over %3 runs (spread %4 %), %5</source>
        <translation>  %1: %2 fps über %3 Läufe (Streuung %4 %), %5</translation>
    </message>
    <message>
        <source>Launch variants side by side</source>
        <translation>Startvarianten im Vergleich</translation>
    </message>
    <message>
        <source>The %1 could not be written to %2: %3</source>
        <translation>%1 konnte nicht nach %2 geschrieben werden: %3</translation>
    </message>
    <message>
        <source>Export results</source>
        <translation>Ergebnisse exportieren</translation>
    </message>
    <message>
        <source>Export frame times</source>
        <translation>Frametimes exportieren</translation>
    </message>
    <message>
        <source>frame times</source>
        <translation>Frametimes</translation>
    </message>
    <message>
        <source>Export report</source>
        <translation>Bericht exportieren</translation>
    </message>
    <message>
        <source>Add machines: their results histories</source>
        <translation>Rechner hinzufügen: ihre Ergebnisverläufe</translation>
    </message>
    <message>
        <source>Results histories (*.csv);;All files (*)</source>
        <translation>Ergebnisverläufe (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Export lab report</source>
        <translation>Laborbericht exportieren</translation>
    </message>
    <message>
        <source>The lab report was not written: %1</source>
        <translation>Der Laborbericht wurde nicht geschrieben: %1</translation>
    </message>
    <message>
        <source>Choose results histories (results.csv) that Quillmark wrote.</source>
        <translation>Wählen Sie Ergebnisverläufe (results.csv), die Quillmark geschrieben hat.</translation>
    </message>
    <message>
        <source>lab report</source>
        <translation>Laborbericht</translation>
    </message>
    <message>
        <source>The lab report leaves out:
%1</source>
        <translation>Der Laborbericht lässt aus:
%1</translation>
    </message>
    <message>
        <source>The other machines&apos; results are in the report.</source>
        <translation>Die Ergebnisse der anderen Rechner stehen im Bericht.</translation>
    </message>
    <message>
        <source>Save queue</source>
        <translation>Warteschlange speichern</translation>
    </message>
    <message>
        <source>Load queue</source>
        <translation>Warteschlange laden</translation>
    </message>
    <message>
        <source>Queues (*.json)</source>
        <translation>Warteschlangen (*.json)</translation>
    </message>
    <message>
        <source>The queue %1 could not be read: %2</source>
        <translation>Die Warteschlange %1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The results history cannot be written:
%1

The benchmark goes on; its results are shown in the table only.</source>
        <translation>Der Ergebnisverlauf kann nicht geschrieben werden:
%1

Der Benchmark läuft weiter; seine Ergebnisse stehen nur in der Tabelle.</translation>
    </message>
    <message>
        <source>Chart...</source>
        <translation>Diagramm...</translation>
    </message>
    <message>
        <source>results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>queue</source>
        <translation>Warteschlange</translation>
    </message>
    <message>
        <source>Open frame-time log...</source>
        <translation>Frametime-Protokoll öffnen...</translation>
    </message>
    <message>
        <source>Quillmark frame times (*.csv)</source>
        <translation>Quillmark-Frametimes (*.csv)</translation>
    </message>
    <message>
        <source>MangoHud logs, one per run (*.csv)</source>
        <translation>MangoHud-Protokolle, eines je Durchlauf (*.csv)</translation>
    </message>
    <message>
        <source>PresentMon CSVs, one per run (*.csv)</source>
        <translation>PresentMon-CSV-Dateien, eine je Durchlauf (*.csv)</translation>
    </message>
    <message>
        <source>CapFrameX capture (*.json)</source>
        <translation>CapFrameX-Aufzeichnung (*.json)</translation>
    </message>
    <message>
        <source>Open frame-time log</source>
        <translation>Frametime-Protokoll öffnen</translation>
    </message>
    <message>
        <source>Frame-time captures (*.csv *.json);;All files (*)</source>
        <translation>Frametime-Aufzeichnungen (*.csv *.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>%1 cannot be read as a frame-time log.</source>
        <translation>%1 kann nicht als Frametime-Protokoll gelesen werden.</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
</context>
<context>
    <name>Quillmark</name>
    <message>
        <source>Nothing was run.</source>
        <translation>Es wurde nichts ausgeführt.</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the baseline history %1 does not exist</source>
        <translation>der Vergleichsverlauf %1 existiert nicht</translation>
    </message>
    <message>
        <source>cannot read the baseline history: %1</source>
        <translation>der Vergleichsverlauf kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>--max-jobs N allows more jobs.</source>
        <translation>--max-jobs N erlaubt mehr Aufträge.</translation>
    </message>
    <message>
        <source>Chart: %1</source>
        <translation>Diagramm: %1</translation>
    </message>
    <message>
        <source>Results history: %1</source>
        <translation>Ergebnisverlauf: %1</translation>
    </message>
    <message>
        <source>not compared: %1: no earlier run of these settings in %2</source>
        <translation>nicht verglichen: %1: kein früherer Lauf dieser Einstellungen in %2</translation>
    </message>
    <message>
        <source>a job is slower than its earlier run by more than %1 %</source>
        <translation>ein Auftrag ist um mehr als %1 % langsamer als sein früherer Lauf</translation>
    </message>
    <message>
        <source>--fail-on-slower could not check every job</source>
        <translation>--fail-on-slower konnte nicht jeden Auftrag prüfen</translation>
    </message>
    <message>
        <source>The queue file holds no jobs.</source>
        <translation>Die Warteschlangendatei enthält keine Aufträge.</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Comparison threshold</source>
        <translation>Vergleichsschwelle</translation>
    </message>
    <message>
        <source>End a game lingering after its last run</source>
        <translation>Spiel beenden, das nach dem letzten Lauf bleibt</translation>
    </message>
    <message>
        <source>End a game whose crash dialog appears</source>
        <translation>Spiel mit Absturzdialog beenden</translation>
    </message>
    <message>
        <source>End a game without CPU time after</source>
        <translation>Spiel ohne CPU-Zeit beenden nach</translation>
    </message>
    <message>
        <source>End a game without a result after</source>
        <translation>Spiel ohne Ergebnis beenden nach</translation>
    </message>
    <message>
        <source>Environment</source>
        <translation>Umgebung</translation>
    </message>
    <message>
        <source>Launch through</source>
        <translation>Starten über</translation>
    </message>
    <message>
        <source>Leave out the first run as warm-up</source>
        <translation>Ersten Lauf als Aufwärmen auslassen</translation>
    </message>
    <message>
        <source>Notify when the run ends</source>
        <translation>Am Ende benachrichtigen</translation>
    </message>
    <message>
        <source>Record frame times</source>
        <translation>Frametimes aufzeichnen</translation>
    </message>
    <message>
        <source>Record sensors</source>
        <translation>Sensoren aufzeichnen</translation>
    </message>
    <message>
        <source>Repeat runs until steady</source>
        <translation>Läufe wiederholen bis stabil</translation>
    </message>
    <message>
        <source>Retry a failed job</source>
        <translation>Fehlgeschlagenen Auftrag wiederholen</translation>
    </message>
    <message>
        <source>Runs until steady, at most</source>
        <translation>Läufe bis stabil, höchstens</translation>
    </message>
    <message>
        <source>Seen within</source>
        <translation>Gesehen binnen</translation>
    </message>
    <message>
        <source>Starts through</source>
        <translation>Startet über</translation>
    </message>
    <message>
        <source>Steady at a spread of</source>
        <translation>Stabil bei einer Streuung von</translation>
    </message>
    <message>
        <source>Windows programs start through</source>
        <translation>Windows-Programme starten über</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Avg. FPS</source>
        <translation>Mittl. FPS</translation>
    </message>
    <message>
        <source>Runtime</source>
        <translation>Laufzeit</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>Wartend</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Auslassen</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Command: </source>
        <translation>Befehl: </translation>
    </message>
    <message>
        <source>
Environment: </source>
        <translation>
Umgebung: </translation>
    </message>
    <message>
        <source>Run %1 %2 percentile: %3 ms (%4 %5)%6</source>
        <translation>Lauf %1 %2-Perzentil: %3 ms (%4 %5)%6</translation>
    </message>
    <message>
        <source>1 % low</source>
        <translation>1-%-Tief</translation>
    </message>
    <message>
        <source>0.1 % low</source>
        <translation>0,1-%-Tief</translation>
    </message>
    <message>
        <source>, low confidence</source>
        <translation>, wenig belastbar</translation>
    </message>
    <message>
        <source>Frame times: %1</source>
        <translation>Frametimes: %1</translation>
    </message>
    <message>
        <source>Run 1 (warm-up, left out of the job&apos;s figures)</source>
        <translation>Lauf 1 (Aufwärmen, nicht in den Werten des Auftrags)</translation>
    </message>
    <message>
        <source>Run %1</source>
        <translation>Lauf %1</translation>
    </message>
    <message>
        <source>Time since the run&apos;s first frame (s)</source>
        <translation>Zeit seit dem ersten Bild des Laufs (s)</translation>
    </message>
    <message>
        <source>Frame time (ms)</source>
        <translation>Frametime (ms)</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>The results history was put right:
%1</source>
        <translation>Der Ergebnisverlauf wurde repariert:
%1</translation>
    </message>
    <message>
        <source>Before this run, the machine was checked for what makes results unsteady:

</source>
        <translation>Vor diesem Lauf wurde der Rechner auf das geprüft, was Ergebnisse unstet macht:

</translation>
    </message>
    <message>
        <source>

The benchmark goes on; each job&apos;s history record keeps these findings.</source>
        <translation>

Der Benchmark läuft weiter; der Verlaufseintrag jedes Auftrags behält diese Befunde.</translation>
    </message>
    <message>
        <source>The run journal cannot be written:
%1

The benchmark goes on, but if Quillmark ends early its queue cannot be restored.</source>
        <translation>Das Laufjournal kann nicht geschrieben werden:
%1

Der Benchmark läuft weiter, aber endet Quillmark vorzeitig, kann seine Warteschlange nicht wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>Verdict: </source>
        <translation>Urteil: </translation>
    </message>
    <message>
        <source>Variant %1: %2</source>
        <translation>Variante %1: %2</translation>
    </message>
    <message>
        <source>Before (earlier run)</source>
        <translation>Vorher (früherer Lauf)</translation>
    </message>
    <message>
        <source>Mean FPS</source>
        <translation>Mittlere FPS</translation>
    </message>
    <message>
        <source>%1: mean of %2</source>
        <translation>%1: Mittel von %2</translation>
    </message>
    <message>
        <source>No finished job has frame rates yet</source>
        <translation>Noch kein fertiger Auftrag hat Bildraten</translation>
    </message>
    <message>
        <source>Mean frame rate per job (whiskers: slowest to fastest run)</source>
        <translation>Mittlere Bildrate je Auftrag (Linien: langsamster bis schnellster Lauf)</translation>
    </message>
    <message>
        <source>Frames per second</source>
        <translation>Bilder pro Sekunde</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Show Quillmark</source>
        <translation>Quillmark zeigen</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Aborted!</source>
        <translation>Abgebrochen!</translation>
    </message>
    <message>
        <source>Launching Crysis</source>
        <translation>Crysis wird gestartet</translation>
    </message>
    <message>
        <source>Running...</source>
        <translation>Läuft...</translation>
    </message>
    <message>
        <source>Aborting...</source>
        <translation>Wird abgebrochen...</translation>
    </message>
    <message>
        <source>Benchmark: %1</source>
        <translation>Benchmark: %1</translation>
    </message>
    <message>
        <source>cannot make the folder %1</source>
        <translation>kann den Ordner %1 nicht anlegen</translation>
    </message>
    <message numerus="yes">
        <source>Frame times: %1 (%n files)</source>
        <translation>
            <numerusform>Frametimes: %1 (%n Datei)</numerusform>
            <numerusform>Frametimes: %1 (%n Dateien)</numerusform>
        </translation>
    </message>
    <message>
        <source>Frame-time files kept: %1 MB in %2</source>
        <translation>Aufbewahrte Frametime-Dateien: %1 MB in %2</translation>
    </message>
    <message>
        <source>Keep frame-time files up to</source>
        <translation>Frametime-Dateien aufbewahren bis</translation>
    </message>
</context>
<context>
    <name>ResultsChartDialog</name>
    <message>
        <source>Results chart</source>
        <translation>Ergebnisdiagramm</translation>
    </message>
    <message>
        <source>Save image...</source>
        <translation>Bild speichern...</translation>
    </message>
    <message>
        <source>Frame rates</source>
        <translation>Bildraten</translation>
    </message>
    <message>
        <source>Frame times</source>
        <translation>Frametimes</translation>
    </message>
    <message>
        <source>Save chart image</source>
        <translation>Diagrammbild speichern</translation>
    </message>
    <message>
        <source>The chart could not be saved as %1.</source>
        <translation>Das Diagramm konnte nicht als %1 gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>RunOptionsDialog</name>
    <message>
        <source>Windows command above</source>
        <translation>Windows-Befehl oben</translation>
    </message>
    <message>
        <source>Proton</source>
        <translation>Proton</translation>
    </message>
    <message>
        <source>Through Steam</source>
        <translation>Über Steam</translation>
    </message>
    <message>
        <source>Wine binary</source>
        <translation>Wine-Programm</translation>
    </message>
    <message>
        <source>umu-run (Proton outside Steam)</source>
        <translation>umu-run (Proton ohne Steam)</translation>
    </message>
    <message>
        <source>e.g. &quot;/path/Proton 9.0/proton&quot; run</source>
        <translation>z. B. &quot;/pfad/Proton 9.0/proton&quot; run</translation>
    </message>
    <message>
        <source>NAME=value, one a line</source>
        <translation>NAME=Wert, eine je Zeile</translation>
    </message>
    <message>
        <source>Usual</source>
        <translation>Üblich</translation>
    </message>
    <message>
        <source> launch</source>
        <translation>: Start</translation>
    </message>
    <message>
        <source>Run options</source>
        <translation>Laufoptionen</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Watch</source>
        <translation>Überwachung</translation>
    </message>
    <message>
        <source>e.g. gamemoderun, mangohud</source>
        <translation>z. B. gamemoderun, mangohud</translation>
    </message>
    <message>
        <source>Launch</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>A finished job is faster or slower than its earlier run only when its mean frame rate moved by more than this</source>
        <translation>Ein fertiger Auftrag ist nur dann schneller oder langsamer als sein früherer Lauf, wenn sich seine mittlere Bildrate um mehr als dies bewegt hat</translation>
    </message>
    <message>
        <source>In a job of two or more runs, the first run&apos;s frame rate stays in the table but not in the mean, the statistics, the comparison and the job&apos;s frame-time figures</source>
        <translation>Bei einem Auftrag mit zwei oder mehr Läufen bleibt die Bildrate des ersten Laufs in der Tabelle, aber nicht im Mittel, in der Statistik, im Vergleich und in den Frametime-Werten</translation>
    </message>
    <message>
        <source>A job runs on past its run count until the spread of its runs&apos; frame rates (standard deviation over mean) is at or under the threshold, up to the most runs; the job&apos;s run count stays the least</source>
        <translation>Ein Auftrag läuft über seine Laufzahl hinaus, bis die Streuung der Bildraten seiner Läufe (Standardabweichung durch Mittel) die Schwelle erreicht oder unterschreitet, bis zur Höchstzahl; seine Laufzahl bleibt das Minimum</translation>
    </message>
    <message>
        <source>Runs whose spread is at or under this are steady; every finished job is judged by it</source>
        <translation>Läufe mit einer Streuung bis hierhin sind stabil; jeder fertige Auftrag wird danach beurteilt</translation>
    </message>
    <message>
        <source>Reads the processor&apos;s and graphics adapters&apos; temperatures, clocks, power and load once a second while a game runs; a run whose clock fell at a temperature or power limit is judged throttled</source>
        <translation>Liest Temperaturen, Takte, Leistung und Last von Prozessor und Grafikkarten einmal pro Sekunde, während ein Spiel läuft; ein Lauf, dessen Takt an einer Temperatur- oder Leistungsgrenze fiel, gilt als gedrosselt</translation>
    </message>
    <message>
        <source>When the queue is worked through, aborted or stopped, the desktop shows how many jobs finished, failed or got slower; clicking it brings the window back</source>
        <translation>Ist die Warteschlange abgearbeitet, abgebrochen oder angehalten, zeigt der Desktop, wie viele Aufträge fertig, fehlgeschlagen oder langsamer sind; ein Klick holt das Fenster zurück</translation>
    </message>
    <message>
        <source>Records when the game presents each frame (through Vulkan, as DXVK does) and adds 1 % and 0.1 % lows per run to the results</source>
        <translation>Zeichnet auf, wann das Spiel jedes Bild zeigt (über Vulkan, wie DXVK), und ergänzt die Ergebnisse um 1-%- und 0,1-%-Tiefs je Lauf</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>The environment line &quot;%1&quot; is not NAME=value.</source>
        <translation>Die Umgebungszeile „%1“ ist nicht NAME=Wert.</translation>
    </message>
    <message>
        <source>Directly</source>
        <translation>Direkt</translation>
    </message>
    <message>
        <source>Frame times are not recorded on Windows.</source>
        <translation>Frametimes werden unter Windows nicht aufgezeichnet.</translation>
    </message>
    <message>
        <source>no limit</source>
        <translation>ohne Grenze</translation>
    </message>
    <message>
        <source>Every run&apos;s frames are kept beside the results history as a MangoHud log; over this the oldest are removed. They take %1 MB now.</source>
        <translation>Die Frames jedes Durchlaufs werden neben dem Ergebnisverlauf als MangoHud-Protokoll aufbewahrt; darüber hinaus werden die ältesten entfernt. Sie belegen jetzt %1 MB.</translation>
    </message>
</context>
<context>
    <name>VariantsDialog</name>
    <message>
        <source>Queue variants</source>
        <translation>Varianten einreihen</translation>
    </message>
    <message>
        <source>Queue the form&apos;s settings once for each chosen way of starting:</source>
        <translation>Die Einstellungen des Formulars einmal je gewählter Startart einreihen:</translation>
    </message>
    <message>
        <source> (launcher&apos;s choice)</source>
        <translation> (Wahl des Launchers)</translation>
    </message>
    <message>
        <source>And each once more with:</source>
        <translation>Und jede noch einmal mit:</translation>
    </message>
    <message>
        <source>through </source>
        <translation>über </translation>
    </message>
    <message>
        <source>Other environment lines (NAME=value, blanks between):</source>
        <translation>Weitere Umgebungszeilen (NAME=Wert, durch Leerzeichen getrennt):</translation>
    </message>
    <message>
        <source>Add to queue</source>
        <translation>Einreihen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a NAME=value line.</source>
        <translation>„%1“ ist keine NAME=Wert-Zeile.</translation>
    </message>
    <message>
        <source>%1 runs the game through %2, which a game Steam starts cannot: Steam starts the game itself. Leave out %1 or the way &quot;%3&quot;.</source>
        <translation>%1 startet das Spiel über %2, was bei einem Spiel, das Steam startet, nicht geht: Steam startet das Spiel selbst. Lassen Sie %1 oder die Startart „%3“ weg.</translation>
    </message>
</context>
</TS>

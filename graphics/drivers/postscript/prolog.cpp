// The prolog of the PostScript file: document comments and the procedure
// dictionaries (page, font, text, attribute, path, arc, marker, pattern and
// image procedures). Lines are data; the few that carry values are built by
// the writer. Colour mode replaces a handful of lines (below).
#include <array>
#include <string>
#include <string_view>

#include "graphics/drivers/postscript/ps.h"
#include "graphics/kernel/sysif.h"

namespace blm::ps {

namespace {

// Lines 1..123 of the prolog in grey mode; an empty entry is built by the
// writer.
constexpr std::string_view kLines[124] = {
    {},  // no line 0
    "%!PS-Adobe-2.0 EPSF-1.2",  // 1
    "%%Title: GRAX-F PostScript file",  // 2
    {},  // 3: built by the writer
    {},  // 4: built by the writer
    {},  // 5: built by the writer
    "%%Pages: (atend)",  // 6
    "%%BoundingBox: (atend)",  // 7
    "%%EndComments",  // 8
    "save/Rv$Ps exch def/Rv$Sta{Rv$Dict begin}def",  // 9
    "/Rv$Dict 52 dict def Rv$Dict begin/Rv$End{end}def",  // 10
    {},  // 11: built by the writer
    {},  // 12: built by the writer
    "/ISO-Latin-1 [ 32 {/.notdef} repeat",  // 13
    "/space /exclam /quotedbl /numbersign /dollar /percent /ampersand",  // 14
    "/quoteright /parenleft /parenright /asterisk /plus /comma /minus",  // 15
    "/period /slash /zero /one /two /three /four /five /six /seven /eight",  // 16
    "/nine /colon /semicolon /less /equal /greater /question /at /A /B /C /D",
    "/E /F /G /H /I /J /K /L /M /N /O /P /Q /R /S /T /U /V /W /X /Y /Z",  // 18
    "/bracketleft /backslash /bracketright /asciicircum /underscore",  // 19
    "/quoteleft /a /b /c /d /e /f /g /h /i /j /k /l /m /n /o /p /q  /r /s /t",
    "/u /v /w /x /y /z /braceleft /bar /braceright /asciitilde /.notdef",  // 21
    "/dotlessi /dieresis /ring /grave /acute /circumflex /tilde /macron",  // 22
    "/breve /dotaccent /cedilla 21 {/.notdef} repeat",  // 23
    "/space /exclamdown /cent /sterling /currency /yen /brokenbar /section",  // 24
    "/dieresis /copyright /ordfeminine /guillemotleft /logicalnot /hyphen",  // 25
    "/registered /macron /degree /plusminus /twosuperior /threesuperior",  // 26
    "/acute /mu /paragraph /bullet /cedilla /onesuperior /ordmasculine",  // 27
    "/guillemotright /onequarter /onehalf /threequarters /questiondown",  // 28
    "/Agrave /Aacute /Acircumflex /Atilde /Adieresis /Aring /AE /Ccedilla",  // 29
    "/Egrave /Eacute /Ecircumflex /Edieresis /Igrave /Iacute /Icircumflex",  // 30
    "/Idieresis /Eth /Ntilde /Ograve /Oacute /Ocircumflex /Otilde /Odieresis",
    "/multiply /Oslash /Ugrave /Uacute /Ucircumflex /Udieresis /Yacute /Thorn",
    "/germandbls /agrave /aacute /acircumflex /atilde /adieresis /aring /ae",
    "/ccedilla /egrave /eacute /ecircumflex /edieresis /igrave /iacute",  // 34
    "/icircumflex /idieresis /eth /ntilde /ograve /oacute /ocircumflex /otilde",
    "/odieresis /divide /oslash /ugrave /uacute /ucircumflex /udieresis /yacute",
    "/thorn /ydieresis ] def",  // 37
    "/Fdict 20 dict def/FdB{Fdict begin}def Fdict/Gfont 20 array put",  // 38
    "/Sfont{FdB Gfont exch get findfont exch makefont setfont end}def",  // 39
    "/Cfont{FdB/fnum exch def/nnam exch def/bfd exch findfont",  // 40
    "def/nfd bfd maxlength dict def bfd{exch dup/FID ne{dup/Encoding",  // 41
    "eq{exch dup length array copy nfd 3 1 roll put}{exch nfd 3 1 roll put}",
    "ifelse}{pop pop}ifelse}forall nfd/FontName nnam put Gfont fnum nnam put",
    "nfd/Encoding ISO-Latin-1 put nnam nfd definefont pop end}def",  // 44
    "/MfO{FdB Gfont exch get findfont/bfd exch def/fnum exch def/nnam exch def",
    "Gfont fnum nnam put/dlen bfd maxlength 1 add def bfd dup/UniqueID known",
    "{/UniqueID get 1 add}{pop/dlen dlen 1 add def 1}ifelse/uniqid exch def",
    "/nfd dlen dict def bfd{exch dup/FID ne{exch nfd 3 1 roll put}{pop pop}",
    "ifelse}forall nfd/FontName nnam put nfd/PaintType 2 put nfd",  // 49
    "/StrokeWidth 50 put nfd/UniqueID uniqid put nnam nfd definefont pop end}def",
    "/NxtP{currentpoint /ynxt exch def /xnxt exch def grestore}def",  // 51
    "/GtX{moveto gsave rotate show NxtP}def",  // 52
    "/GaX{moveto gsave rotate 0 exch ashow NxtP}def",  // 53
    "/Gtx2{gsave rotate xnxt ynxt moveto rotate show NxtP}def",  // 54
    "/Gax2{gsave rotate xnxt ynxt moveto rotate 0 exch ashow NxtP}def",  // 55
    "/GtxJ{moveto /XjF exch def gsave rotate dup stringwidth pop XjF mul",  // 56
    "neg 0 rmoveto show grestore}def",  // 57
    "/GaxJ{moveto /XjF exch def /XoF exch def gsave rotate dup stringwidth",  // 58
    "pop XoF add XjF mul neg 0 rmoveto 0 exch ashow grestore}def",  // 59
    "/SlW{setlinewidth}def/SlC{setlinecap}def/SmL{setmiterlimit}def",  // 60
    "/Gv{setgray}def",  // 61
    "/SlJ{setlinejoin}def/Lt1{[] 0 setdash}def",  // 62
    "/Ldef{/siz exch def/wid currentlinewidth def",  // 63
    "dup 3 eq{[wid dup siz exch sub]}{dup 4 eq{[siz]}",  // 64
    "{dup 5 eq{[siz dup wid sub 0.5 mul dup wid exch]}",  // 65
    "{dup 7 eq{[siz dup wid 2 mul sub 3 div dup wid exch 2 copy]}",  // 66
    "{dup 8 eq{[siz 0.5 mul dup dup 0.5 mul exch dup 1.5 mul]}",  // 67
    "{[siz 1.5 mul siz 0.5 mul]}",  // 68
    "ifelse}ifelse}ifelse}ifelse}ifelse 0 setdash pop}def",  // 69
    "/RvS{newpath moveto}def",  // 70
    "/RvV{{rlineto}repeat 1 eq{stroke}if}def",  // 71
    "/RvP{{rlineto}repeat 1 eq{closepath eofill}if}def",  // 72
    "/RvR{rmoveto{rlineto}repeat 1 eq{stroke}if}def",  // 73
    "/Rv2{{rmoveto 0 0 rlineto}repeat stroke}def",  // 74
    "/RvE{stroke}def",  // 75
    "/GcA{1 eq{newpath}if 0 eq{arc}{arcn}ifelse}def",  // 76
    "/Mark{gsave [] 0 setdash",  // 77
    "translate 2 div dup scale 0.2 SlW newpath",  // 78
    " dup 0 eq{1 SlC 2.0 SlW 0 0 moveto 0 0 rlineto}",  // 79
    "{dup 1 eq{ 0 2 moveto 2 -2 -2 -2 2{lineto}repeat closepath}",  // 80
    "{dup 2 eq{ 0 -2 moveto -2 2 2 2 2{lineto}repeat closepath}",  // 81
    "{dup 3 eq{ 0 -2 0 2 -2 0 2 0 2{moveto lineto}repeat}",  // 82
    "{dup 4 eq{-2 -2 2 2 -2 2 2 -2 2{moveto lineto}repeat}",  // 83
    "{dup 5 eq{-2 -2 moveto -2 2 2 2 2 -2 3{lineto}repeat closepath}",  // 84
    "{dup 6 eq{-2 0 moveto 0 2 2 0 0 -2 3{lineto}repeat closepath}",  // 85
    "{dup 7 eq{-1 -2 moveto -2 -1 -2 1 -1 2 1 2 2 1 2 -1 1 -2 7",  // 86
    "{lineto}repeat closepath}",  // 87
    "{0 -2 0 2 -2 0 2 0 -2 -2 2 2 -2 2 2 -2 4{moveto lineto}repeat}",  // 88
    "ifelse}ifelse}ifelse}ifelse}ifelse}ifelse}ifelse}ifelse pop",  // 89
    "stroke grestore}def",  // 90
    "/Pdict 32 dict def/PdB{Pdict begin}def",  // 91
    "/ClP{closepath gsave eoclip PdB}def Pdict begin",  // 92
    {},  // 93: built by the writer
    "/Ppat [<77afddaf77ffddff><0777777707fffdff><efd7bb6dbbd7effe>",  // 94
    "<70afdfaf70777777><f7f7c1dd1cddc1f7><e3ddbe7f7f7fbedd><e7dbbd7ee7dbbd7e>",
    "<77bbddeeeeddbb77><e0eeeeee0eeeeeee><007f7f7f00f7f7f7><eef5fbf7efdfbf5f>",
    "<77afdfeff7fbfdfa><8850225088002200><f8888888f8000200><1028449244281001>",
    "<8f5020508f888888><08083e22e3223e08><1c22418080804122><1824428118244281>",
    "<8844221111224488><1f111111f1111111><ff808080ff080808><110a0408102040a0>",
    "<8850201008040205><0000000000000000><ffffffffffffffff>] def",  // 100
    "/PmX [8 0 0 1 0 0] def/UmX/ImX/SmX 3{matrix def}repeat",  // 101
    "/Urp [5{1024 string}repeat]def/Upl 5 array def/rpat 1024 string def",  // 102
    "/GiM{image}def",  // 103
    "/UnP{/ind 0 def{dup 128 gt{127 and{rpat ind lst put/ind ind 1 add def}",
    "repeat}{1 bitshift dup 128 gt{1 add}if/lst exch def rpat ind lst put",  // 105
    "/ind ind 1 add def}ifelse}forall}def end",  // 106
    "/Fpdf{/ny exch def/ind exch def",  // 107
    "PmX 3 ny put translate 8 PxR mul ny PxR mul scale{8 ny 1 PmX",  // 108
    "Ppat ind get GiM 1 0 translate}repeat end grestore}def",  // 109
    "/Fudf{/ny exch def/nx exch def/ind exch def UmX 0 nx put UmX 3 ny neg put",
    "translate nx PxR mul ny PxR mul scale/PrT Urp ind get 0 Upl ind get",  // 111
    "getinterval def{nx ny 8 UmX PrT GiM 1 0 translate}repeat end grestore}def",
    "/UdP{PdB/nx exch def UnP/ind exch def",  // 113
    "rpat 0 nx getinterval Urp ind get cvs pop Upl ind nx put end}def",  // 114
    "/PxS{/PwS save def PdB}def/PxE{end PwS restore}def",  // 115
    "/PsS{PxS SmX currentmatrix pop}def",  // 116
    "/PxW{/nx exch def UnP translate ImX 0 nx put",  // 117
    "nx PxR mul PxR scale nx 1 8 ImX rpat GiM SmX setmatrix}def",  // 118
    "/PhP{UnP nx 1 8 ImX rpat GiM 0 -1 translate}def",  // 119
    "/PhS{PxS/nx exch def translate scale ImX 0 nx put}def",  // 120
    "end",  // 121
    "Rv$Sta",  // 122
    "%%EndProlog",  // 123
};

constexpr std::string_view kColourUnpack[] = {
    "/Urp [15{1024 string}repeat]def/Upl 5 array def",
    "/rpat/gpat/bpat 3{1024 string def}repeat",
    "/GiM{true 3 colorimage}def",
    "/ncr/ncg/ncb 3{1 def}repeat/lsr/lsg/lsb 3{0 def}repeat",
    "/UnP{/org exch def/ind 0 def/iin 0 def nx{bpat ind gpat ind rpat ind",
};

// Yields one byte of one component per pixel. A byte above 128 repeats the last value (byte and
// 127) times; another byte is a new 7-bit value, doubled, plus 1 when the result passes 128. So 5
// 131 gives 10 once and then three times more, and 100 gives 201. UnP restarts iin and ind but not
// the run counter, so a run has to end with its row.
constexpr std::string_view kColourComponent[] = {
    "ncr 1 eq{org iin get/iin iin 1 add def dup 128 gt",
    "{127 and/ncr exch def}{1 bitshift dup 128 gt{1 add}if/lsr exch def}",
    "ifelse}{/ncr ncr 1 sub def}ifelse lsr put",
};

constexpr std::string_view kColourFpdf[] = {
    "/ind ind 1 add def}repeat}def end",
    "/Fpdf{/ny exch def/ind exch def/idg exch def/idr exch def",
};

constexpr std::string_view kColourFudf[] = {
    "translate nx PxR mul ny PxR mul scale/LeN Upl ind get def",
    "/PbT 10/PgT 5/PrT 0 3{ind add Urp exch get 0 LeN getinterval def}repeat",
    "{nx ny 8 UmX PrT PgT PbT GiM 1 0 translate}repeat end grestore}def",
};

// nx is set before UnP because the colour UnP loops nx times. ind is taken from the stack only
// afterwards, since UnP uses that name for its own index. cvs copies each plane out of the work
// strings, which the next UnP overwrites.
constexpr std::string_view kColourUdP[] = {
    "/UdP{PdB/nx exch def UnP/ind exch def 10 bpat 5 gpat 0 rpat",
    "3{0 nx getinterval exch ind add Urp exch get cvs pop}repeat",
    "Upl ind nx put end}def",
};

// Goes through put and not put_text, where "^" would mean a line break. The line end is added
// here, so table entries carry none.
void line(std::string_view text) {
  for (char c : text) put(c);
  line_end();
}

// The key goes out without a line end, so the value follows on the same line; the blank between
// them has to be part of the key.
void header(std::string_view key, std::int32_t kind) {
  std::string text;
  std::int32_t length = 0;
  HDRTXT(kind, text, length);
  for (char c : key) put(c);
  line(text);
}

// Line N in colour mode.
void colour_line(int n) {
  // Colour mode defines RGB in place of Gv, so a file has just one of the two and the code that
  // sets colours must use the one for its mode.
  if (n == 61) {
    line("/RGB{setrgbcolor}def");
  } else if (n == 102) {
    for (auto l : kColourUnpack) line(l);
    // The order matters: UnP has stacked the red string on top, then green, then blue, and the put
    // that ends each component consumes the topmost pair.
    for (char c : {'r', 'g', 'b'}) {
      for (auto l : kColourComponent) {
        std::string t(l);
        // Gives the run counter and the last value a name per component: for g, ncr becomes ncg
        // and lsr becomes lsg. Names such as iin and org stay shared, because the three components
        // read one byte stream in turn. Writing the bound as i + 2 keeps the unsigned size from
        // wrapping on a short text.
        for (std::size_t i = 0; i + 2 < t.size(); ++i)
          if ((t.compare(i, 3, "ncr") == 0 || t.compare(i, 3, "lsr") == 0)) t[i + 2] = c;
        line(t);
      }
    }
    for (auto l : kColourFpdf) line(l);
  } else if (n > 102 && n <= 107) {
    // Replaced with line 102.
  } else if (n == 108) {
    line(kLines[108]);
    line("Ppat idr get Ppat idg get");
  } else if (n == 111) {
    for (auto l : kColourFudf) line(l);
  } else if (n == 113) {
    for (auto l : kColourUdP) line(l);
  } else if (n == 112 || n == 114) {
    // Replaced with lines 111 and 113.
  } else if (n == 118 || n == 119) {
    // Both lines have to contain "rpat GiM" as spelled here: were it not found, replace would
    // throw std::out_of_range. The two extra strings are the green and blue sources of colorimage.
    std::string t(kLines[n]);
    t.replace(t.find("rpat GiM"), 8, "rpat gpat bpat GiM");
    line(t);
  } else {
    line(kLines[n]);
  }
}

}  // namespace

// Reads the page set-up from the state, which therefore has to be final before the call. Lines go
// out in number order because later ones rely on dictionaries opened by earlier ones. Each empty
// entry of kLines needs its own case here, or a blank line would be written in its place.
void write_prolog() {
  const PsState& s = state();
  for (int n = 1; n <= 123; ++n) {
    switch (n) {
      case 3: header("%%Creator: ", 1); break;
      case 4: header("%%CreationDate: ", 5); break;
      case 5: header("%%For: ", 2); break;
      case 7:
        line(kLines[7]);
        // A landscape page is drawn turned on the portrait sheet: the
        // comment has viewers turn it back upright.
        line(s.landscape == 1 ? "%%Orientation: Landscape" : "%%Orientation: Portrait");
        break;
      case 11:
        put_text("/PgSta{/rvag save def ");
        if (s.landscape == 1) {
          put_int(s.margin_x);
          put_int(s.drawable_w + s.margin_y);
          line("translate -90 rotate");
        } else {
          put_int(s.margin_x);
          put_int(s.margin_y);
          line("translate");
        }
        break;
      case 12:
        // 0.24 is 72/300, which makes one unit 1/300 inch.
        put_text("0.24 dup scale}def/PgEnd{rvag restore");
        // With any other value PgEnd only restores, and the page is not put out by the file
        // itself. The restore before it does not remove what was painted.
        if (s.page_end == 1) put_text(" showpage");
        line("}def");
        break;
      case 93:
        put_text("/PxR 300 ");
        // Rounds so that a whole number of pixels fits into 300 units: pixel 2 gives 300/150 = 2,
        // pixel 4.5 gives 300/67, about 4.48. The pixel size must be above 0 and at most 600, or
        // the divisor is not a usable count. The line stands after Pdict begin, so PxR is found
        // wherever that dictionary is open.
        put_int(static_cast<std::int32_t>(300 / s.pixel + 0.5f));
        line("div def");
        break;
      default:
        // Values other than 1 mean grey, where the table is written as it stands.
        if (s.colour == 1)
          colour_line(n);
        else
          line(kLines[n]);
        break;
    }
  }
  flush();
}

}  // namespace blm::ps

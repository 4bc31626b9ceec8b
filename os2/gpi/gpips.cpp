/*
 * gpips.cpp --
 *
 *	Presentation spaces: creation on a device context, association,
 *	their attributes (colours and mixes per primitive, bundles, lines,
 *	patterns, arc parameters, character box, shear, mode and alignment)
 *	and the current position.  Every space works in pels without
 *	transforms, so all coordinate spaces are the same.
 */

#include "gpiint.h"

namespace os2gpi {

namespace {

// The option bits that select the page units; GpiCreatePS accepts just the value PU_PELS in them.
constexpr ULONG UNITS_MASK = 0x001C;
// Width and height of the default character box in whole pels. MAKEFIXED puts it in the upper 16
// bits of a FIXED, so 13 is stored as 0x000D0000.
constexpr LONG DEFAULT_CHAR_BOX = 13;

// The accepted values are listed one by one rather than tested as a range, so a new background mix
// must be added here before either GpiSetBackMix or a bundle will take it.
bool ValidBackMix(LONG mix)
{
    return mix == BM_DEFAULT || mix == BM_OR || mix == BM_OVERPAINT || mix == BM_XOR
        || mix == BM_LEAVEALONE;
}

}  // namespace

// Puts every drawing attribute back to its default but leaves the handle, device context, bitmap,
// font and pattern ids, palette and clip region alone. The same defaults are written out again in
// ApplyCommon, in the bundle setters and in the query's default tests, so a changed default must
// be changed in all of them.
void ResetAttributes(PresSpace &ps)
{
    for (PrimAttrs &p : ps.prim) {
        p = {CLR_DEFAULT, CLR_BACKGROUND, FM_OVERPAINT, BM_LEAVEALONE};
    }
    ps.lineWidth = LINEWIDTH_NORMAL;
    ps.lineGeomWidth = 1;
    ps.lineType = LINETYPE_SOLID;
    ps.lineEnd = LINEEND_FLAT;
    ps.lineJoin = LINEJOIN_BEVEL;
    ps.patternSet = LCID_DEFAULT;
    ps.patternSymbol = PATSYM_SOLID;
    ps.patternRef = {0, 0};
    ps.current = {0, 0};
    // P = Q = 1 with R = S = 0 describes a unit circle, so a full arc's multiplier is its radius
    // in pels.
    ps.arc = {1, 1, 0, 0};
    ps.charSet = LCID_DEFAULT;
    ps.charMode = CM_MODE1;
    ps.charBox = {MAKEFIXED(DEFAULT_CHAR_BOX, 0), MAKEFIXED(DEFAULT_CHAR_BOX, 0)};
    // Both are direction vectors: the baseline runs along x, and the upright strokes run along y,
    // which means no rotation and no slant.
    ps.charAngle = {1, 0};
    ps.charShear = {0, 1};
    ps.textAlignH = TA_NORMAL_HORIZ;
    ps.textAlignV = TA_NORMAL_VERT;
    ps.lineStylePos = 0;
    ps.rgbMode = false;
    ps.tableLoaded = false;
    // The table is copied into the space, so later changes to it stay private to this space and
    // the shared default keeps its 16 entries.
    ps.colorTable.assign(DEFAULT_COLOR_TABLE, DEFAULT_COLOR_TABLE + 16);
    // An area or path still being built is abandoned here, along with the figures collected for
    // it.
    ps.inArea = ps.inPath = ps.pathDone = false;
    ps.figures.clear();
}

/* Moving the current position starts a new figure of an area or path. */
void MoveTo(PresSpace &ps, POINTL pt)
{
    ps.current = pt;
    // The dash pattern restarts with the new position, so the next line does not continue the
    // pattern of the previous one.
    ps.lineStylePos = 0;
    if (ps.inArea || ps.inPath) {
        // A last figure of one point holds nothing but an earlier move, so it is reused. Moves to
        // (1,1) and then (5,5) leave one figure starting at (5,5); after a line has been added to
        // it, the next move opens a second figure.
        if (!ps.figures.empty() && ps.figures.back().points.size() <= 1) {
            ps.figures.back().points.assign(1, pt);
        } else {
            ps.figures.push_back(Figure{{pt}, false});
        }
    }
}

// Gives all primitives the same colour, or changes none of them if the colour is not valid for
// this space. It records no error itself: the caller must report the false result, as GpiSetColor
// does.
bool SetPrimColors(PresSpace &ps, LONG color)
{
    if (!ValidColor(ps, color)) {
        return false;
    }
    for (PrimAttrs &p : ps.prim) {
        p.color = color;
    }
    return true;
}

}  // namespace os2gpi

using namespace os2gpi;

namespace {

// Works on any bundle type with these four member names, so it does not rely on the bundles
// sharing a layout. The mixes are held as LONG in the space and narrowed to the USHORT of the
// bundle.
template <typename Bundle> void FillCommon(const PresSpace &ps, Prim prim, Bundle *b)
{
    b->lColor = ps.prim[prim].color;
    b->lBackColor = ps.prim[prim].backColor;
    b->usMixMode = (USHORT)ps.prim[prim].mix;
    b->usBackMixMode = (USHORT)ps.prim[prim].backMix;
}

/* The attributes every bundle starts with: colour, back colour, mix, back mix. */
struct CommonValues {
    // The mixes are widened from USHORT to LONG here, so bundles pass through the same tests as
    // GpiSetMix and GpiSetBackMix.
    LONG color, backColor, mix, backMix;
};

// Tests just the values whose mask bit is set, so the others may hold anything. Bits 1, 2, 4 and 8
// stand for colour, back colour, mix and back mix in every bundle type. It stores nothing and
// records the error itself; callers run it before ApplyCommon so that a refused bundle leaves the
// space as it was.
bool CheckCommon(const PresSpace &ps, ULONG mask, const CommonValues &v)
{
    if ((mask & 1) && !ValidColor(ps, v.color)) {
        return Fail(PMERR_INV_COLOR_ATTR, false);
    }
    if ((mask & 2) && !ValidColor(ps, v.backColor)) {
        return Fail(PMERR_INV_BACKGROUND_COL_ATTR, false);
    }
    // MixToRop doubles as the validity test: a negative result means the mix has no raster
    // operation.
    if ((mask & 4) && MixToRop(v.mix) < 0) {
        return Fail(PMERR_INV_MIX_ATTR, false);
    }
    if ((mask & 8) && !ValidBackMix(v.backMix)) {
        return Fail(PMERR_INV_BACKGROUND_MIX_ATTR, false);
    }
    return true;
}

// Stores values without testing them, so CheckCommon must have passed first. The default mask is
// applied last and wins where both masks name an attribute: mask 5 with defMask 4 takes the colour
// from v but ends with the mix at FM_OVERPAINT.
void ApplyCommon(PresSpace &ps, Prim prim, ULONG mask, ULONG defMask, const CommonValues &v)
{
    PrimAttrs &p = ps.prim[prim];
    const PrimAttrs defaults = {CLR_DEFAULT, CLR_BACKGROUND, FM_OVERPAINT, BM_LEAVEALONE};
    if (mask & 1) p.color = v.color;
    if (mask & 2) p.backColor = v.backColor;
    if (mask & 4) p.mix = v.mix;
    if (mask & 8) p.backMix = v.backMix;
    if (defMask & 1) p.color = defaults.color;
    if (defMask & 2) p.backColor = defaults.backColor;
    if (defMask & 4) p.mix = defaults.mix;
    if (defMask & 8) p.backMix = defaults.backMix;
}

// These range tests depend on the constants running without gaps from the DEFAULT value to the
// last one named. The DEFAULT value itself passes.
bool ValidLineType(LONG t) { return t >= LINETYPE_DEFAULT && t <= LINETYPE_ALTERNATE; }
bool ValidLineEnd(LONG e) { return e >= LINEEND_DEFAULT && e <= LINEEND_ROUND; }
bool ValidLineJoin(LONG j) { return j >= LINEJOIN_DEFAULT && j <= LINEJOIN_MITRE; }
// A symbol is valid exactly when it has a bit pattern to draw with, so the test cannot drift from
// the table of patterns.
bool ValidPatternSymbol(LONG s) { return PatternSymbolBits(s) != nullptr; }

// Fonts and pattern bitmaps share one table of local ids, so an id must be present and must also
// not name a font. The two failures have their own error codes, which are recorded here; callers
// just return and must not report again.
bool ValidPatternSet(const PresSpace &ps, LONG set)
{
    if (set == LCID_DEFAULT) {
        return true;
    }
    auto it = ps.lcids.find(set);
    if (it == ps.lcids.end()) {
        return Fail(PMERR_INV_PATTERN_SET_ATTR, false);
    }
    if (it->second.isFont) {
        return Fail(PMERR_INV_PATTERN_SET_FONT, false);
    }
    return true;
}

// Runs in two stages: every test comes before the first store, so a bundle with one bad value
// changes nothing. New attributes need their test in the first stage and both a value and a
// default store in the second.
BOOL SetLineBundle(PresSpace &ps, ULONG mask, ULONG defMask, const LINEBUNDLE *b)
{
    // The nine low bits: the four common attributes, then width, geometric width, type, end and
    // join. Any other bit in either mask is refused rather than ignored.
    const ULONG known = 0x1FF;
    if ((mask | defMask) & ~known) {
        return Fail(PMERR_INV_ATTR_MASK, FALSE);
    }
    CommonValues v = {b->lColor, b->lBackColor, b->usMixMode, b->usBackMixMode};
    if (!CheckCommon(ps, mask, v)) {
        return FALSE;
    }
    if ((mask & LBB_WIDTH) && b->fxWidth < 0) {
        return Fail(PMERR_INV_LINE_WIDTH_ATTR, FALSE);
    }
    if ((mask & LBB_GEOM_WIDTH) && b->lGeomWidth < 0) {
        return Fail(PMERR_INV_GEOM_LINE_WIDTH_ATTR, FALSE);
    }
    if ((mask & LBB_TYPE) && !ValidLineType(b->usType)) {
        return Fail(PMERR_INV_LINE_TYPE_ATTR, FALSE);
    }
    if ((mask & LBB_END) && !ValidLineEnd(b->usEnd)) {
        return Fail(PMERR_INV_LINE_END_ATTR, FALSE);
    }
    if ((mask & LBB_JOIN) && !ValidLineJoin(b->usJoin)) {
        return Fail(PMERR_INV_LINE_JOIN_ATTR, FALSE);
    }
    ApplyCommon(ps, LINE_PRIM, mask, defMask, v);
    if (mask & LBB_WIDTH) ps.lineWidth = b->fxWidth;
    if (mask & LBB_GEOM_WIDTH) ps.lineGeomWidth = b->lGeomWidth;
    if (mask & LBB_TYPE) ps.lineType = b->usType;
    if (mask & LBB_END) ps.lineEnd = b->usEnd;
    if (mask & LBB_JOIN) ps.lineJoin = b->usJoin;
    // Defaults are stored after the values, as in ApplyCommon, so an attribute named in both masks
    // ends at its default. Its value must still have passed the tests above.
    if (defMask & LBB_WIDTH) ps.lineWidth = LINEWIDTH_NORMAL;
    if (defMask & LBB_GEOM_WIDTH) ps.lineGeomWidth = 1;
    if (defMask & LBB_TYPE) ps.lineType = LINETYPE_SOLID;
    if (defMask & LBB_END) ps.lineEnd = LINEEND_FLAT;
    if (defMask & LBB_JOIN) ps.lineJoin = LINEJOIN_BEVEL;
    return TRUE;
}

// The counterpart of ValidPatternSet for the same id table: here the id must name a font. An
// unknown id and a pattern id give the same error, which is recorded here.
bool ValidFontSet(const PresSpace &ps, LONG set)
{
    if (set == LCID_DEFAULT) {
        return true;
    }
    auto it = ps.lcids.find(set);
    if (it == ps.lcids.end() || !it->second.isFont) {
        return Fail(PMERR_INV_CHAR_SET_ATTR, false);
    }
    return true;
}

// Follows the same order as SetLineBundle, with all tests ahead of all stores. The box is taken
// without a test, as in GpiSetCharBox.
BOOL SetCharBundle(PresSpace &ps, ULONG mask, ULONG defMask, const CHARBUNDLE *b)
{
    const ULONG known = CBB_COLOR | CBB_BACK_COLOR | CBB_MIX_MODE | CBB_BACK_MIX_MODE
        | CBB_SET | CBB_MODE | CBB_BOX | CBB_ANGLE | CBB_SHEAR | CBB_TEXT_ALIGN;
    if ((mask | defMask) & ~known) {
        return Fail(PMERR_INV_ATTR_MASK, FALSE);
    }
    CommonValues v = {b->lColor, b->lBackColor, b->usMixMode, b->usBackMixMode};
    if (!CheckCommon(ps, mask, v)) {
        return FALSE;
    }
    if ((mask & CBB_SET) && !ValidFontSet(ps, b->usSet)) {
        return FALSE;
    }
    // The field is unsigned, so the upper bound is the only one to test.
    if ((mask & CBB_MODE) && b->usPrecision > CM_MODE3) {
        return Fail(PMERR_INV_CHAR_MODE_ATTR, FALSE);
    }
    // The shear is a direction for the upright strokes; with y at 0 they would lie flat along the
    // baseline and the characters would have no height.
    if ((mask & CBB_SHEAR) && b->ptlShear.y == 0) {
        return Fail(PMERR_INV_CHAR_SHEAR_ATTR, FALSE);
    }
    // A zero vector has no direction, so no baseline angle can be taken from it.
    if ((mask & CBB_ANGLE) && b->ptlAngle.x == 0 && b->ptlAngle.y == 0) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    ApplyCommon(ps, CHAR_PRIM, mask, defMask, v);
    if (mask & CBB_SET) ps.charSet = b->usSet;
    if (mask & CBB_MODE) ps.charMode = b->usPrecision;
    if (mask & CBB_BOX) ps.charBox = b->sizfxCell;
    if (mask & CBB_ANGLE) ps.charAngle = b->ptlAngle;
    if (mask & CBB_SHEAR) ps.charShear = b->ptlShear;
    if (mask & CBB_TEXT_ALIGN) {
        // The bundle packs both alignments into one word, horizontal in the low byte and vertical
        // in the high byte. The vertical part keeps its place and is not shifted down: 0x0402
        // gives 0x02 and 0x0400, which GpiQueryAttrs can simply OR together again.
        ps.textAlignH = b->usTextAlign & 0xFF;
        ps.textAlignV = b->usTextAlign & 0xFF00;
    }
    if (defMask & CBB_SET) ps.charSet = LCID_DEFAULT;
    if (defMask & CBB_MODE) ps.charMode = CM_MODE1;
    if (defMask & CBB_BOX) {
        ps.charBox = {MAKEFIXED(DEFAULT_CHAR_BOX, 0), MAKEFIXED(DEFAULT_CHAR_BOX, 0)};
    }
    if (defMask & CBB_ANGLE) ps.charAngle = {1, 0};
    if (defMask & CBB_SHEAR) ps.charShear = {0, 1};
    if (defMask & CBB_TEXT_ALIGN) {
        ps.textAlignH = TA_NORMAL_HORIZ;
        ps.textAlignV = TA_NORMAL_VERT;
    }
    return TRUE;
}

BOOL SetAreaBundle(PresSpace &ps, ULONG mask, ULONG defMask, const AREABUNDLE *b)
{
    // Seven bits: the four common ones, then pattern set, symbol and reference point. The
    // reference point has no test, since any position will do.
    const ULONG known = 0x7F;
    if ((mask | defMask) & ~known) {
        return Fail(PMERR_INV_ATTR_MASK, FALSE);
    }
    CommonValues v = {b->lColor, b->lBackColor, b->usMixMode, b->usBackMixMode};
    if (!CheckCommon(ps, mask, v)) {
        return FALSE;
    }
    // ValidPatternSet has already recorded which error it was, while ValidPatternSymbol only
    // answers yes or no, so the next test has to report for itself.
    if ((mask & ABB_SET) && !ValidPatternSet(ps, b->usSet)) {
        return FALSE;
    }
    if ((mask & ABB_SYMBOL) && !ValidPatternSymbol(b->usSymbol)) {
        return Fail(PMERR_INV_PATTERN_ATTR, FALSE);
    }
    ApplyCommon(ps, AREA_PRIM, mask, defMask, v);
    if (mask & ABB_SET) ps.patternSet = b->usSet;
    if (mask & ABB_SYMBOL) ps.patternSymbol = b->usSymbol;
    if (mask & ABB_REF_POINT) ps.patternRef = b->ptlRefPoint;
    if (defMask & ABB_SET) ps.patternSet = LCID_DEFAULT;
    if (defMask & ABB_SYMBOL) ps.patternSymbol = PATSYM_SOLID;
    if (defMask & ABB_REF_POINT) ps.patternRef = {0, 0};
    return TRUE;
}

/* Marker and image bundles: only the four common attributes. */
template <typename Bundle>
BOOL SetCommonBundle(PresSpace &ps, Prim prim, ULONG mask, ULONG defMask, const Bundle *b)
{
    // Mask bits for further members, such as a marker's symbol, are refused: the space keeps no
    // such attributes, so accepting them would drop the request silently.
    if ((mask | defMask) & ~0xFu) {
        return Fail(PMERR_INV_ATTR_MASK, FALSE);
    }
    CommonValues v = {b->lColor, b->lBackColor, b->usMixMode, b->usBackMixMode};
    if (!CheckCommon(ps, mask, v)) {
        return FALSE;
    }
    ApplyCommon(ps, prim, mask, defMask, v);
    return TRUE;
}

/* Which of the asked common attributes hold their defaults. */
ULONG DefaultCommonBits(const PrimAttrs &p, ULONG mask)
{
    // Both the DEFAULT constant and the value it stands for count as a default mix, because the
    // setters store whichever was given. With colour and mix at their defaults and a mask of 1,
    // bits reaches 5 or more and the final AND returns 1.
    ULONG bits = 0;
    if (p.color == CLR_DEFAULT) bits |= 1;
    if (p.backColor == CLR_BACKGROUND) bits |= 2;
    if (p.mix == FM_OVERPAINT || p.mix == FM_DEFAULT) bits |= 4;
    if (p.backMix == BM_LEAVEALONE || p.backMix == BM_DEFAULT) bits |= 8;
    return bits & mask;
}

/* A one-value attribute of a space, or the error value for a bad space. */
template <typename T>
T QueryValue(HPS hps, T PresSpace::*field, T error)
{
    auto ps = LockPS(hps);
    // T is deduced from the field and from the error value together, so callers must wrap the
    // error constant in the field's type, as in LONG(LINETYPE_ERROR).
    return ps ? ps->*field : error;
}

/* Sets a one-value attribute that its own test found valid (else the
   error code given). */
template <typename T>
BOOL SetChecked(HPS hps, T value, T PresSpace::*field, bool valid, ERRORID error)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    // The caller works out the flag before the space is looked up, so this helper suits tests that
    // need nothing from the space. A bad handle is still reported ahead of a bad value.
    if (!valid) {
        return Fail(error, FALSE);
    }
    ps->*field = value;
    return TRUE;
}

/* Attributes that are set and queried whole, with no check of their
   value. */
template <typename T>
BOOL SetAttribute(HPS hps, const T *value, T PresSpace::*field)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    // The handle is tested before the pointer, so a call with both wrong fails for the handle. A
    // null pointer leaves the attribute unchanged.
    if (value == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    ps->*field = *value;
    return TRUE;
}

// The reading half of SetAttribute. The caller's variable is written only on success and keeps its
// old content after a failure.
template <typename T>
BOOL QueryAttribute(HPS hps, T *value, T PresSpace::*field)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (value == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    *value = ps->*field;
    return TRUE;
}

}  // namespace

OS2_EXTERN_C_BEGIN

HPS OS2API GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlSize, ULONG flOptions)
{
    Guard g(State().lock);
    // Coordinates are used as pels without conversion, so any other page unit has to be refused
    // here.
    if ((flOptions & UNITS_MASK) != PU_PELS) {
        return Fail(PMERR_INV_OR_INCOMPAT_OPTIONS, (HPS)GPI_ERROR);
    }
    bool micro = (flOptions & GPIT_MICRO) != 0;
    bool assoc = (flOptions & GPIA_ASSOC) != 0;
    // A micro space must get its device context now, because GpiAssociate refuses micro spaces
    // later.
    if (micro && !assoc) {
        return Fail(PMERR_INV_OR_INCOMPAT_OPTIONS, (HPS)GPI_ERROR);
    }
    if (psizlSize != nullptr && (psizlSize->cx < 0 || psizlSize->cy < 0)) {
        return Fail(PMERR_INV_PS_SIZE, (HPS)GPI_ERROR);
    }
    DevContext *dc = nullptr;
    if (assoc) {
        dc = FindDC(hdc);
        if (dc == nullptr) {
            return GPI_ERROR;
        }
        // A memory device context serves one space at a time, and dc->ps is the link back to it.
        // Screen contexts get no such link below, so several spaces can share one.
        if (dc->kind == DcKind::MEMORY && dc->ps != nullptr) {
            return Fail(PMERR_HDC_BUSY, (HPS)GPI_ERROR);
        }
    }
    auto ps = std::make_unique<PresSpace>();
    ps->handle = NewHandle(HandleKind::PS);
    ps->micro = micro;
    // A null size is stored as 0 by 0, which is also what GpiQueryPS then returns.
    ps->size = psizlSize ? *psizlSize : SIZEL{0, 0};
    ResetAttributes(*ps);
    if (dc != nullptr) {
        ps->dc = dc;
        if (dc->kind == DcKind::SCREEN) {
            Bitmap &screen = ScreenBitmap();
            RECTL all = {0, 0, screen.cx, screen.cy};
            // A screen space can draw at once: it gets the screen bitmap and a visible region
            // covering all of it. A space on a memory context leaves this function without a
            // bitmap.
            ps->onScreen = true;
            ps->bitmap = &screen;
            ps->visible = RectSet::FromRect(all);
        } else {
            // A plain pointer back to the space, which does not own it. GpiDestroyPS and
            // GpiAssociate must clear it before the space goes away or changes its context.
            dc->ps = ps.get();
        }
    }
    // The handle is copied out first because the move into the table, which then owns the space,
    // leaves ps empty.
    HPS h = ps->handle;
    State().spaces[h] = std::move(ps);
    return h;
}

BOOL OS2API GpiDestroyPS(HPS hps)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    // From here on, everything that points to the space or counts its use is released while the
    // space still exists. The screen bitmap is skipped, since creation does not mark it as
    // selected.
    if (ps->bitmap != nullptr && !ps->onScreen) {
        ps->bitmap->selectedIn = nullptr;
    }
    for (auto &entry : ps->lcids) {
        // Ids that name a bitmap each hold one use of it as a pattern; font ids hold none. The
        // bitmap is looked up by handle and skipped if it is not found.
        if (!entry.second.isFont) {
            if (Bitmap *bm = FindBitmap(entry.second.bitmap)) {
                bm->patternUses--;
            }
        }
    }
    if (ps->palette != nullptr) {
        ps->palette->selectCount--;
    }
    if (ps->clipRegion != 0) {
        auto it = State().regions.find(ps->clipRegion);
        // The region is kept by handle and outlives the space; clearing clipOf frees it from its
        // role as this space's clip region.
        if (it != State().regions.end()) {
            it->second->clipOf = nullptr;
        }
    }
    // For a screen context the link is not set to this space, so the comparison fails and the
    // shared context is left alone.
    if (ps->dc != nullptr && ps->dc->ps == ps) {
        ps->dc->ps = nullptr;
    }
    // This must stay last among the uses of ps, which is not to be touched once the space has been
    // dropped from the table.
    ForgetPS(hps);
    SetError(PMERR_OK);
    return TRUE;
}

BOOL OS2API GpiAssociate(HPS hps, HDC hdc)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    // Micro spaces keep the device context they were created with, and so do screen spaces, even
    // when the caller asks for 0.
    if (ps->micro || ps->onScreen) {
        return Fail(PMERR_INV_OR_INCOMPAT_OPTIONS, FALSE);
    }
    // A handle of 0 detaches the space. It is an error if there is nothing to detach.
    if (hdc == 0) {
        if (ps->dc == nullptr) {
            return Fail(PMERR_INV_HDC, FALSE);
        }
        // The bitmap was reached through the context, so its selection ends too; otherwise it
        // would stay marked as in use by a space that can no longer draw on it.
        if (ps->bitmap != nullptr) {
            ps->bitmap->selectedIn = nullptr;
            ps->bitmap = nullptr;
        }
        ps->dc->ps = nullptr;
        ps->dc = nullptr;
        return TRUE;
    }
    DevContext *dc = FindDC(hdc);
    if (dc == nullptr) {
        return FALSE;
    }
    // Associations are not replaced: a space that has a context must first be detached with a
    // handle of 0, and a context that already serves another space is refused.
    if (ps->dc != nullptr || dc->kind != DcKind::MEMORY || dc->ps != nullptr) {
        return Fail(PMERR_HDC_BUSY, FALSE);
    }
    // The two links are set together and cleared together; destruction and the busy tests depend
    // on their agreeing.
    ps->dc = dc;
    dc->ps = ps;
    return TRUE;
}

HDC OS2API GpiQueryDevice(HPS hps)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return HDC_ERROR;
    }
    // 0 means a valid space with no context, which callers can tell apart from HDC_ERROR for a bad
    // handle.
    return ps->dc ? ps->dc->handle : 0;
}

BOOL OS2API GpiQueryPS(HPS hps, PSIZEL psizlSize)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    if (psizlSize != nullptr) {
        *psizlSize = ps->size;
    }
    // The options are rebuilt from the present state, not remembered from creation, so GPIA_ASSOC
    // comes and goes with GpiAssociate. A null size pointer is allowed when just the options are
    // wanted.
    return PU_PELS | (ps->micro ? GPIT_MICRO : 0) | (ps->dc ? GPIA_ASSOC : 0);
}

BOOL OS2API GpiConvert(HPS hps, LONG lSrc, LONG lTarg, LONG lCount, PPOINTL aptlPoints)
{
    // Only checks its arguments. With all coordinate spaces equal, the points are already
    // converted and stay as they are.
    Guard g(State().lock);
    if (FindPS(hps) == nullptr) {
        return FALSE;
    }
    if (lSrc < CVTC_WORLD || lSrc > CVTC_DEVICE || lTarg < CVTC_WORLD || lTarg > CVTC_DEVICE) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    // A count of 0 is accepted even with a null array.
    if (lCount < 0 || (lCount > 0 && aptlPoints == nullptr)) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, FALSE);
    }
    return TRUE;
}

BOOL OS2API GpiSetColor(HPS hps, LONG lColor)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (!SetPrimColors(*ps, lColor)) {
        return Fail(PMERR_INV_COLOR_ATTR, FALSE);
    }
    return TRUE;
}

LONG OS2API GpiQueryColor(HPS hps)
{
    auto ps = LockPS(hps);
    // The setter gives all primitives one colour, but GpiSetAttrs can change them singly, so the
    // line primitive answers for all. After GpiSetColor with red and a blue character bundle, this
    // still returns red.
    return ps ? ps->prim[LINE_PRIM].color : CLR_ERROR;
}

BOOL OS2API GpiSetBackColor(HPS hps, LONG lColor)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (!ValidColor(*ps, lColor)) {
        return Fail(PMERR_INV_BACKGROUND_COL_ATTR, FALSE);
    }
    // Set for every primitive and read back from the line primitive, like the colour; mix and back
    // mix follow the same pattern.
    for (PrimAttrs &p : ps->prim) {
        p.backColor = lColor;
    }
    return TRUE;
}

LONG OS2API GpiQueryBackColor(HPS hps)
{
    auto ps = LockPS(hps);
    return ps ? ps->prim[LINE_PRIM].backColor : CLR_ERROR;
}

BOOL OS2API GpiSetMix(HPS hps, LONG lMixMode)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    // The value is stored as given, so FM_DEFAULT comes back from GpiQueryMix as FM_DEFAULT and
    // not as the mix it stands for.
    if (MixToRop(lMixMode) < 0) {
        return Fail(PMERR_INV_MIX_ATTR, FALSE);
    }
    for (PrimAttrs &p : ps->prim) {
        p.mix = lMixMode;
    }
    return TRUE;
}

LONG OS2API GpiQueryMix(HPS hps)
{
    auto ps = LockPS(hps);
    return ps ? ps->prim[LINE_PRIM].mix : FM_ERROR;
}

BOOL OS2API GpiSetBackMix(HPS hps, LONG lMixMode)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (!ValidBackMix(lMixMode)) {
        return Fail(PMERR_INV_BACKGROUND_MIX_ATTR, FALSE);
    }
    for (PrimAttrs &p : ps->prim) {
        p.backMix = lMixMode;
    }
    return TRUE;
}

LONG OS2API GpiQueryBackMix(HPS hps)
{
    auto ps = LockPS(hps);
    return ps ? ps->prim[LINE_PRIM].backMix : BM_ERROR;
}

// Picks the bundle setter by primitive type. The cast is unchecked, so the caller must pass the
// bundle that belongs to lPrimType. The setters record their own errors and their result is
// returned directly.
BOOL OS2API GpiSetAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, ULONG flDefMask,
    const void *ppbunAttrs)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (flAttrMask != 0 && ppbunAttrs == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    switch (lPrimType) {
    case PRIM_LINE:
        return SetLineBundle(*ps, flAttrMask, flDefMask, (const LINEBUNDLE *)ppbunAttrs);
    case PRIM_CHAR:
        return SetCharBundle(*ps, flAttrMask, flDefMask, (const CHARBUNDLE *)ppbunAttrs);
    case PRIM_MARKER:
        return SetCommonBundle(*ps, MARKER_PRIM, flAttrMask, flDefMask,
            (const MARKERBUNDLE *)ppbunAttrs);
    case PRIM_AREA:
        return SetAreaBundle(*ps, flAttrMask, flDefMask, (const AREABUNDLE *)ppbunAttrs);
    case PRIM_IMAGE:
        return SetCommonBundle(*ps, IMAGE_PRIM, flAttrMask, flDefMask,
            (const IMAGEBUNDLE *)ppbunAttrs);
    }
    return Fail(PMERR_INV_PRIMITIVE_TYPE, FALSE);
}

// Fills the whole bundle whatever the mask says, so the caller's buffer must have the full size
// for its type. The mask only limits the result, which has a bit set for asked attributes found at
// their defaults; a result of 0 is therefore a success, and GPI_ALTERROR marks failure.
LONG OS2API GpiQueryAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, PBUNDLE ppbunAttrs)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ALTERROR;
    }
    if (ppbunAttrs == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, (LONG)GPI_ALTERROR);
    }
    switch (lPrimType) {
    case PRIM_LINE: {
        LINEBUNDLE *b = (LINEBUNDLE *)ppbunAttrs;
        FillCommon(*ps, LINE_PRIM, b);
        b->fxWidth = ps->lineWidth;
        b->lGeomWidth = ps->lineGeomWidth;
        b->usType = (USHORT)ps->lineType;
        b->usEnd = (USHORT)ps->lineEnd;
        b->usJoin = (USHORT)ps->lineJoin;
        b->usReserved = 0;
        ULONG bits = DefaultCommonBits(ps->prim[LINE_PRIM], flAttrMask);
        // The line's own attributes add their bits to the common ones, each cut down by the mask
        // in the same way.
        if (ps->lineWidth == LINEWIDTH_NORMAL) bits |= LBB_WIDTH & flAttrMask;
        if (ps->lineGeomWidth == 1) bits |= LBB_GEOM_WIDTH & flAttrMask;
        if (ps->lineType == LINETYPE_SOLID) bits |= LBB_TYPE & flAttrMask;
        return (LONG)bits;
    }
    case PRIM_CHAR: {
        CHARBUNDLE *b = (CHARBUNDLE *)ppbunAttrs;
        FillCommon(*ps, CHAR_PRIM, b);
        b->usSet = (USHORT)ps->charSet;
        b->usPrecision = (USHORT)ps->charMode;
        b->sizfxCell = ps->charBox;
        b->ptlAngle = ps->charAngle;
        b->ptlShear = ps->charShear;
        b->usDirection = 1;
        // The two parts occupy separate bytes, so the OR rebuilds the word that SetCharBundle
        // splits.
        b->usTextAlign = (USHORT)(ps->textAlignH | ps->textAlignV);
        b->fxExtra = 0;
        b->fxBreakExtra = 0;
        return (LONG)DefaultCommonBits(ps->prim[CHAR_PRIM], flAttrMask);
    }
    case PRIM_MARKER: {
        MARKERBUNDLE *b = (MARKERBUNDLE *)ppbunAttrs;
        FillCommon(*ps, MARKER_PRIM, b);
        // The space keeps only the common attributes for markers, so the remaining members are
        // filled with zeros instead of being left undefined.
        b->usSet = 0;
        b->usSymbol = 0;
        b->sizfxCell = {0, 0};
        return (LONG)DefaultCommonBits(ps->prim[MARKER_PRIM], flAttrMask);
    }
    case PRIM_AREA: {
        AREABUNDLE *b = (AREABUNDLE *)ppbunAttrs;
        FillCommon(*ps, AREA_PRIM, b);
        b->usSet = (USHORT)ps->patternSet;
        b->usSymbol = (USHORT)ps->patternSymbol;
        b->ptlRefPoint = ps->patternRef;
        return (LONG)DefaultCommonBits(ps->prim[AREA_PRIM], flAttrMask);
    }
    case PRIM_IMAGE: {
        IMAGEBUNDLE *b = (IMAGEBUNDLE *)ppbunAttrs;
        FillCommon(*ps, IMAGE_PRIM, b);
        return (LONG)DefaultCommonBits(ps->prim[IMAGE_PRIM], flAttrMask);
    }
    }
    return Fail(PMERR_INV_PRIMITIVE_TYPE, (LONG)GPI_ALTERROR);
}

BOOL OS2API GpiSetCurrentPosition(HPS hps, const POINTL *pptlPoint)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (pptlPoint == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    // Going through MoveTo, not a plain store, also restarts the line style and begins a new
    // figure inside an open area or path.
    MoveTo(*ps, *pptlPoint);
    return TRUE;
}

BOOL OS2API GpiMove(HPS hps, const POINTL *pptlPoint)
{
    return GpiSetCurrentPosition(hps, pptlPoint);
}

BOOL OS2API GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (pptlPoint == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    *pptlPoint = ps->current;
    return TRUE;
}

BOOL OS2API GpiSetLineType(HPS hps, LONG lLineType)
{
    // LINETYPE_DEFAULT passes the test and is stored unchanged, so the query returns it as such.
    // Line end and line join behave alike.
    return SetChecked(hps, lLineType, &PresSpace::lineType, ValidLineType(lLineType), PMERR_INV_LINE_TYPE_ATTR);
}

LONG OS2API GpiQueryLineType(HPS hps)
{
    return QueryValue(hps, &PresSpace::lineType, LONG(LINETYPE_ERROR));
}

BOOL OS2API GpiSetLineWidth(HPS hps, FIXED fxLineWidth)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (fxLineWidth < 0) {
        return Fail(PMERR_INV_LINE_WIDTH_ATTR, FALSE);
    }
    // Unlike the line type, the default is replaced by the value it stands for, so a query after
    // this call returns LINEWIDTH_NORMAL.
    ps->lineWidth = fxLineWidth == LINEWIDTH_DEFAULT ? LINEWIDTH_NORMAL : fxLineWidth;
    return TRUE;
}

FIXED OS2API GpiQueryLineWidth(HPS hps)
{
    return QueryValue(hps, &PresSpace::lineWidth, FIXED(LINEWIDTH_ERROR));
}

BOOL OS2API GpiSetLineWidthGeom(HPS hps, LONG lLineWidth)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    // Zero is allowed and stored as it is; only negative widths are refused.
    if (lLineWidth < 0) {
        return Fail(PMERR_INV_GEOM_LINE_WIDTH_ATTR, FALSE);
    }
    ps->lineGeomWidth = lLineWidth;
    return TRUE;
}

LONG OS2API GpiQueryLineWidthGeom(HPS hps)
{
    return QueryValue(hps, &PresSpace::lineGeomWidth, LONG(LINEWIDTHGEOM_ERROR));
}

BOOL OS2API GpiSetLineEnd(HPS hps, LONG lLineEnd)
{
    return SetChecked(hps, lLineEnd, &PresSpace::lineEnd, ValidLineEnd(lLineEnd), PMERR_INV_LINE_END_ATTR);
}

LONG OS2API GpiQueryLineEnd(HPS hps)
{
    return QueryValue(hps, &PresSpace::lineEnd, LONG(LINEEND_ERROR));
}

BOOL OS2API GpiSetLineJoin(HPS hps, LONG lLineJoin)
{
    return SetChecked(hps, lLineJoin, &PresSpace::lineJoin, ValidLineJoin(lLineJoin), PMERR_INV_LINE_JOIN_ATTR);
}

LONG OS2API GpiQueryLineJoin(HPS hps)
{
    return QueryValue(hps, &PresSpace::lineJoin, LONG(LINEJOIN_ERROR));
}

BOOL OS2API GpiSetPattern(HPS hps, LONG lPatternSymbol)
{
    return SetChecked(hps, lPatternSymbol, &PresSpace::patternSymbol, ValidPatternSymbol(lPatternSymbol), PMERR_INV_PATTERN_ATTR);
}

LONG OS2API GpiQueryPattern(HPS hps)
{
    return QueryValue(hps, &PresSpace::patternSymbol, LONG(PATSYM_ERROR));
}

BOOL OS2API GpiSetPatternSet(HPS hps, LONG lSet)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    // Written out instead of using SetChecked because the test needs the id table of the space,
    // and it has already recorded its error.
    if (!ValidPatternSet(*ps, lSet)) {
        return FALSE;
    }
    ps->patternSet = lSet;
    return TRUE;
}

LONG OS2API GpiQueryPatternSet(HPS hps)
{
    return QueryValue(hps, &PresSpace::patternSet, LONG(LCID_ERROR));
}

BOOL OS2API GpiSetPatternRefPoint(HPS hps, const POINTL *pptlRefPoint)
{
    return SetAttribute(hps, pptlRefPoint, &PresSpace::patternRef);
}

BOOL OS2API GpiQueryPatternRefPoint(HPS hps, PPOINTL pptlRefPoint)
{
    return QueryAttribute(hps, pptlRefPoint, &PresSpace::patternRef);
}

BOOL OS2API GpiSetArcParams(HPS hps, const ARCPARAMS *parcpArcParams)
{
    // Any four values are stored, including those that describe a flat or empty arc, so code that
    // draws arcs has to cope with them.
    return SetAttribute(hps, parcpArcParams, &PresSpace::arc);
}

BOOL OS2API GpiQueryArcParams(HPS hps, PARCPARAMS parcpArcParams)
{
    return QueryAttribute(hps, parcpArcParams, &PresSpace::arc);
}

BOOL OS2API GpiSetCharBox(HPS hps, const SIZEF *psizfxBox)
{
    // Zero and negative sizes are stored too, so users of the box must not assume a positive width
    // or height.
    return SetAttribute(hps, psizfxBox, &PresSpace::charBox);
}

BOOL OS2API GpiQueryCharBox(HPS hps, PSIZEF psizfxSize)
{
    return QueryAttribute(hps, psizfxSize, &PresSpace::charBox);
}

BOOL OS2API GpiSetCharShear(HPS hps, const POINTL *pptlShear)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    // A null pointer gives the shear error here, not PMERR_INVALID_PARAMETER as in most other
    // setters. The y test matches the one in SetCharBundle.
    if (pptlShear == nullptr || pptlShear->y == 0) {
        return Fail(PMERR_INV_CHAR_SHEAR_ATTR, FALSE);
    }
    ps->charShear = *pptlShear;
    return TRUE;
}

BOOL OS2API GpiQueryCharShear(HPS hps, PPOINTL pptlShear)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (pptlShear == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    *pptlShear = ps->charShear;
    return TRUE;
}

BOOL OS2API GpiSetCharMode(HPS hps, LONG lMode)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (lMode < CM_DEFAULT || lMode > CM_MODE3) {
        return Fail(PMERR_INV_CHAR_MODE_ATTR, FALSE);
    }
    // The default is stored as CM_MODE1, so a query after this call gives the mode actually in
    // effect.
    ps->charMode = lMode == CM_DEFAULT ? CM_MODE1 : lMode;
    return TRUE;
}

LONG OS2API GpiQueryCharMode(HPS hps)
{
    return QueryValue(hps, &PresSpace::charMode, LONG(CM_ERROR));
}

BOOL OS2API GpiSetTextAlignment(HPS hps, LONG lHoriz, LONG lVert)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    // The vertical value must lie wholly in the high byte. One such as 0x0201 would spill into the
    // horizontal byte when GpiQueryAttrs joins the two.
    if (lHoriz < TA_NORMAL_HORIZ || lHoriz > TA_STANDARD_HORIZ || lVert < TA_NORMAL_VERT
        || lVert > TA_STANDARD_VERT || (lVert & 0xFF) != 0) {
        return Fail(PMERR_INV_CHAR_ALIGN_ATTR, FALSE);
    }
    ps->textAlignH = lHoriz;
    ps->textAlignV = lVert;
    return TRUE;
}

BOOL OS2API GpiQueryTextAlignment(HPS hps, PLONG plHoriz, PLONG plVert)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    // Both pointers are required and are tested before either is written, so a failed call never
    // returns half an answer.
    if (plHoriz == nullptr || plVert == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    *plHoriz = ps->textAlignH;
    *plVert = ps->textAlignV;
    return TRUE;
}

OS2_EXTERN_C_END

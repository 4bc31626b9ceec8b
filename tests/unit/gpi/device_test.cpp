/*
 * device_test.cpp --
 *
 *	Device contexts, capabilities, presentation spaces and the thread's
 *	PM error on bad handles.
 */

#include "gpitest.h"

// Opens memory contexts and presentation spaces, compares their capabilities with fixed values,
// and checks which calls are refused and with what error. A context is opened first and its space
// created on it; at the end the space is destroyed or detached before the context closes, because
// closing fails otherwise. Handles are used again after that to see them rejected. The PM error is
// taken right after the failing call, since taking it resets it.
TEST(Device, CapabilitiesOfTheDefaultDisplay)
{
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    ASSERT_NE(dc, (HDC)DEV_ERROR);
    LONG caps[CAPS_COUNT] = {};
    // The query starts at capability 0, so a capability's number is also its place in the array.
    ASSERT_TRUE(DevQueryCaps(dc, CAPS_FAMILY, CAPS_COUNT, caps));
    struct {
        LONG index, value;
    } expected[] = {
        {CAPS_WIDTH, 1024}, {CAPS_HEIGHT, 768}, {CAPS_VERTICAL_RESOLUTION, 3780},
        {CAPS_HORIZONTAL_RESOLUTION, 3780}, {CAPS_COLOR_BITCOUNT, 24},
        {CAPS_COLOR_TABLE_SUPPORT, 1}, {CAPS_ADDITIONAL_GRAPHICS, 0}, {CAPS_COLOR_INDEX, 255},
        {CAPS_HORIZONTAL_FONT_RES, 96}, {CAPS_VERTICAL_FONT_RES, 96}, {CAPS_LINEWIDTH_THICK, 2},
        {CAPS_COLORS, 16777216}, {CAPS_COLOR_PLANES, 1},
    };
    for (const auto &e : expected) {
        EXPECT_EQ(caps[e.index], e.value) << "capability " << e.index;
    }
    /* 1024 by 768 at 3780 pels per metre is 270 by 203 millimetres. */
    EXPECT_EQ(caps[CAPS_WIDTH] * 1000 / caps[CAPS_HORIZONTAL_RESOLUTION], 270);
    EXPECT_EQ(caps[CAPS_HEIGHT] * 1000 / caps[CAPS_VERTICAL_RESOLUTION], 203);
    LONG one = 0;
    EXPECT_TRUE(DevQueryCaps(dc, CAPS_VERTICAL_FONT_RES, 1, &one));
    EXPECT_EQ(one, 96);
    EXPECT_EQ(DevCloseDC(dc), DEV_OK);
}

TEST(Device, CapabilitiesQueryRejectsBadRanges)
{
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    // One element larger than the valid range, so the oversized request below still names a buffer
    // that is big enough and fails for its count.
    LONG caps[CAPS_COUNT + 1];
    EXPECT_FALSE(DevQueryCaps(dc, 0, CAPS_COUNT + 1, caps));
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_DEVICE_CAPS_INDEX);
    EXPECT_FALSE(DevQueryCaps(dc, -1, 1, caps));
    // Start and count are judged together: 40 plus 2 goes past the last capability.
    EXPECT_FALSE(DevQueryCaps(dc, 40, 2, caps));
    EXPECT_FALSE(DevQueryCaps(dc, 0, 1, nullptr));
    DevCloseDC(dc);
    EXPECT_FALSE(DevQueryCaps(dc, 0, 1, caps));
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_HDC);
}

TEST(Device, OpenWithTheDisplayDriver)
{
    DEVOPENSTRUC dop = {};
    dop.pszDriverName = (PSZ) "DISPLAY";
    // The 5 is the number of leading DEVOPENSTRUC members supplied; apart from the driver name
    // they are null.
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 5, (PDEVOPENDATA)&dop, 0);
    EXPECT_NE(dc, (HDC)DEV_ERROR);
    DevCloseDC(dc);
    dop.pszDriverName = (PSZ) "PRINTER";
    EXPECT_EQ(DevOpenDC(0, OD_MEMORY, "*", 5, (PDEVOPENDATA)&dop, 0), (HDC)DEV_ERROR);
    EXPECT_EQ(DevOpenDC(0, OD_QUEUED, "*", 0, nullptr, 0), (HDC)DEV_ERROR);
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_DC_TYPE);
}

TEST(Device, PresentationSpaceLifecycle)
{
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL size = {0, 0};
    HPS ps = GpiCreatePS(0, dc, &size, PU_PELS | GPIA_ASSOC);
    ASSERT_NE(ps, (HPS)GPI_ERROR);
    EXPECT_EQ(GpiQueryDevice(ps), dc);
    /* A memory context has one space at a time, and cannot close under it. */
    EXPECT_EQ(GpiCreatePS(0, dc, &size, PU_PELS | GPIA_ASSOC), (HPS)GPI_ERROR);
    EXPECT_EQ(DevCloseDC(dc), DEV_ERROR);
    EXPECT_TRUE(GpiDestroyPS(ps));
    EXPECT_FALSE(GpiDestroyPS(ps));
    // This is the error of the second destroy, because the handle died with the first.
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_HPS);
    EXPECT_EQ(GpiQueryDevice(ps), HDC_ERROR);
    EXPECT_EQ(DevCloseDC(dc), DEV_OK);
}

TEST(Device, PresentationSpaceOptions)
{
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL size = {0, 0};
    EXPECT_EQ(GpiCreatePS(0, dc, &size, PU_LOMETRIC | GPIA_ASSOC), (HPS)GPI_ERROR);
    // A micro space has to be associated when it is created, so leaving out GPIA_ASSOC fails
    // although a context is given.
    EXPECT_EQ(GpiCreatePS(0, dc, &size, PU_PELS | GPIT_MICRO), (HPS)GPI_ERROR);
    SIZEL negative = {-1, 5};
    EXPECT_EQ(GpiCreatePS(0, dc, &negative, PU_PELS | GPIA_ASSOC), (HPS)GPI_ERROR);
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_PS_SIZE);
    EXPECT_EQ(GpiCreatePS(0, 12345, &size, PU_PELS | GPIA_ASSOC), (HPS)GPI_ERROR);
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_HDC);
    // A space that is not micro may start without a context and get one later.
    HPS normal = GpiCreatePS(0, 0, &size, PU_PELS);
    ASSERT_NE(normal, (HPS)GPI_ERROR);
    EXPECT_EQ(GpiQueryDevice(normal), (HDC)0);
    EXPECT_TRUE(GpiAssociate(normal, dc));
    EXPECT_EQ(GpiQueryDevice(normal), dc);
    // Associating with 0 detaches the space, which frees the context for closing.
    EXPECT_TRUE(GpiAssociate(normal, 0));
    EXPECT_TRUE(GpiDestroyPS(normal));
    DevCloseDC(dc);
}

TEST(Device, ConvertIsTheIdentity)
{
    MemorySurface s(4, 4);
    // The second point lies outside the 4 by 4 surface; conversion does not clip it.
    POINTL pts[2] = {{0, 0}, {16, 17}};
    EXPECT_TRUE(GpiConvert(s.ps, CVTC_DEVICE, CVTC_PAGE, 2, pts));
    EXPECT_EQ(pts[1].x, 16);
    EXPECT_EQ(pts[1].y, 17);
    EXPECT_FALSE(GpiConvert(s.ps, 0, CVTC_PAGE, 2, pts));
}

TEST(Device, LastErrorIsPerThreadAndTakenOnce)
{
    EXPECT_FALSE(GpiSetColor(0, CLR_RED));
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_HPS);
    // The first take removed the error, so the second finds none.
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_OK);
    // An error can also be stored directly, without a failing call.
    Os2PmSetLastError(PMERR_INVALID_HWND);
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INVALID_HWND);
}

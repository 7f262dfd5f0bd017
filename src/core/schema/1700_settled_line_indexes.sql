-- Settled lines are read by bill number and by date only; every other index cost each checkout pages to write.
-- A report that needs one brings it back with itself.
DROP INDEX IF EXISTS `idx_ftxhmxb_iid`;
DROP INDEX IF EXISTS `idx_ftxhmxb_jzsj`;
DROP INDEX IF EXISTS `idx_ftxhmxb_fwy`;
DROP INDEX IF EXISTS `idx_ftxhmxb_bz`;
DROP INDEX IF EXISTS `idx_ftxhmxb_jzfs`;
DROP INDEX IF EXISTS `idx_ftxhmxb_khkh`;
DROP INDEX IF EXISTS `idx_ftxhmxb_zdlsh`;
DROP INDEX IF EXISTS `idx_ftxhmxb_xmmc`;

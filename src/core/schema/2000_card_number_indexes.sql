-- Indexes for the card-number lookups of the reissue (the older points tables) and the reissue history.

CREATE INDEX `idx_xs_jfb_khkh` ON `xs_jfb` (`khkh`);
CREATE INDEX `idx_xs_jfbbak_khkh` ON `xs_jfbbak` (`khkh`);
CREATE INDEX `idx_xf_jfmxb_khkh` ON `xf_jfmxb` (`khkh`);
CREATE INDEX `idx_gzkgs_xbh` ON `gzkgs` (`xbh`);
